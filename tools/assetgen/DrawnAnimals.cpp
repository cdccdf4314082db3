// The land animals that no emoji shows as a four-year-old knows them, drawn in the emoji set's style: flat
// fills, one darker shade and one lighter under each part, round dark eyes with a white catch-light, facing
// left like the emoji, in the same 128-unit square (see DrawnAnimals.h).
#include "DrawnAnimals.h"

#include <utility>
#include <vector>

namespace assetgen {

namespace {

// Pairs each name with the inner markup of its drawing; the svg element itself is missing here
// because drawnLandAnimalSvg wraps it round the markup. SVG paints in document order, so the order
// of the lines is the depth order: the Stork's legs come first and its body then covers their
// tops, while the eye comes after the head and the white catch-light after the eye. Moving a line
// can therefore hide a part. Coordinates are units of the wrapper's 128 x 128 viewBox with y
// growing downwards, so the Stork's eye sits at y 21.5 and its feet at 122 to 124.
const std::vector<std::pair<std::string_view, std::string_view>>& drawings() {
  // Built on the first call and reused afterwards; the language makes the initialisation of a
  // local static thread-safe. Both halves of a pair are views of string literals, which live as
  // long as the program, so the text is not copied and no view dangles. An entry made from a
  // temporary std::string would break that. The raw strings end only at a closing bracket followed
  // by svg and a quote, so the quotes and brackets in the markup need no escaping. The newline
  // that opens each string is part of the markup and is harmless whitespace between elements.
  static const std::vector<std::pair<std::string_view, std::string_view>> d = {
      // Stork: white, black flight feathers, long red legs and a straight red beak.
      {"Stork", R"svg(
<path d="M66 78 L63 101 L60 122 M63 101 L63 101" fill="none" stroke="#d9342b" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M76 78 L80 100 L76 122" fill="none" stroke="#e8443a" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M53 122 L60 122 L66 124 M69 122 L76 122 L82 124" fill="none" stroke="#d9342b" stroke-width="2.6" stroke-linecap="round"/>
<path d="M36 26 C46 28 50 36 50 46 C50 52 48 56 50 60 C54 52 64 46 78 46 C96 46 110 54 120 62 C112 64 106 64 100 66 C94 76 82 82 70 82 C56 82 46 74 42 64 C38 56 38 48 36 40 C35 34 33 30 36 26 Z" fill="#f6f6f3"/>
<path d="M42 64 C46 74 56 82 70 82 C82 82 94 76 100 66 C90 72 80 75 70 74 C58 73 50 70 42 64 Z" fill="#dfe0dc"/>
<path d="M66 50 C80 46 96 50 108 56 C114 59 119 61 124 64 C118 68 110 66 104 66 C110 70 114 74 116 78 C108 78 100 74 94 70 C96 74 96 78 94 82 C88 78 82 72 78 68 C76 74 72 76 66 76 C70 70 70 62 66 50 Z" fill="#232327"/>
<path d="M70 52 C82 50 94 53 104 58" fill="none" stroke="#3d3d44" stroke-width="2" stroke-linecap="round"/>
<path d="M72 60 C84 58 96 62 106 64" fill="none" stroke="#3d3d44" stroke-width="2" stroke-linecap="round"/>
<path d="M64 50 C72 50 78 52 84 56 C76 58 70 58 66 56 Z" fill="#f6f6f3"/>
<path d="M26 19 C30 13 40 13 44 19 C47 24 46 30 40 32 C34 34 28 32 26 28 C25 25 25 22 26 19 Z" fill="#f6f6f3"/>
<path d="M28 22 L4 37 L5 39 L29 28 Z" fill="#e0392e"/>
<path d="M28 25 L5 38.5 L29 28 Z" fill="#b9271f"/>
<circle cx="34" cy="21.5" r="2.8" fill="#1d1d20"/>
<circle cx="34.9" cy="20.6" r="0.9" fill="#fff"/>
<path d="M31 18.5 C33 17.8 36 17.8 37.5 19" fill="none" stroke="#2b2b30" stroke-width="1.2" stroke-linecap="round"/>
)svg"},
      // Ostrich: big and dark-feathered, a long bare neck, long bare legs and a white tail plume.
      {"Ostrich", R"svg(
<path d="M62 80 C62 92 58 104 56 120" fill="none" stroke="#d79a86" stroke-width="6" stroke-linecap="round"/>
<path d="M80 80 C84 92 88 104 84 120" fill="none" stroke="#e7ad98" stroke-width="6" stroke-linecap="round"/>
<path d="M58.5 100 C59 99 61 99 61.5 100" stroke="#b97a66" stroke-width="3" fill="none"/>
<path d="M50 121 C52 118 58 117 62 120 L63 123 L50 123 Z M78 121 C80 118 86 117 90 120 L91 123 L78 123 Z" fill="#d18f7b"/>
<path d="M36 20 C40 28 42 40 46 52 L54 54 C50 42 46 28 42 16 Z" fill="#ecb5a4"/>
<path d="M40 18 C44 30 46 40 49 52 L54 54 C50 42 46 28 42 16 Z" fill="#d99a88"/>
<path d="M44 50 C50 42 64 38 80 38 C98 38 112 44 118 56 C122 66 114 78 100 82 C88 86 70 86 58 82 C46 78 40 70 40 62 C40 57 42 53 44 50 Z" fill="#2e2826"/>
<path d="M58 80 C70 84 88 84 100 80 C110 76 116 70 118 62 C110 72 96 76 80 76 C70 76 62 74 54 70 C52 74 54 78 58 80 Z" fill="#1f1a19"/>
<path d="M102 44 C112 42 122 46 126 54 C122 54 118 54 116 56 C122 58 124 62 124 66 C118 64 112 62 108 60 Z" fill="#f4f1ec"/>
<path d="M104 48 C110 48 116 50 120 53" fill="none" stroke="#d9d3cb" stroke-width="1.6" stroke-linecap="round"/>
<path d="M58 48 C70 44 84 46 94 52 C88 58 76 60 66 58 C60 56 57 52 58 48 Z" fill="#4a403c"/>
<path d="M62 50 C72 48 82 49 90 53" fill="none" stroke="#5e524d" stroke-width="1.5" stroke-linecap="round"/>
<path d="M28 10 C30 5 38 4 42 8 C45 11 45 17 41 20 C37 23 30 22 28 18 C27 15 27 12 28 10 Z" fill="#ecb5a4"/>
<path d="M29 8 C32 5 37 4 40 6 C37 7 33 8 29 10 Z" fill="#6c5b55"/>
<path d="M29 13 C24 12 19 12 16 14 C16 16 19 17 22 17 C25 17 27 16 29 16 Z" fill="#e9c39a"/>
<path d="M16 14 C20 15 25 15 29 14.5" fill="none" stroke="#b8905f" stroke-width="0.9"/>
<circle cx="34" cy="11.8" r="3.3" fill="#1d1d20"/>
<circle cx="35" cy="10.8" r="1.1" fill="#fff"/>
)svg"},
      // Cheetah: slim and long-legged, solid round spots, the black tear line and a ringed tail.
      {"Cheetah", R"svg(
<path d="M98 58 C108 60 112 70 112 82 C112 92 116 100 122 102 C123 106 116 107 111 100 C106 92 106 80 102 70 Z" fill="#e9b54e"/>
<g fill="#1f1b18"><path d="M110 84 l4.5 -0.5 l0.5 4 l-4.5 0.5z"/><path d="M111 92 l4.5 -1 l1 3.6 l-4.5 1z"/><path d="M114 99 l4 -2 l1.8 3.2 l-4 2z"/></g>
<path d="M119 102.5 C121 101 123.5 103 122.5 105.5 C121 107 118 106 117.5 104 Z" fill="#fbf0d8"/>
<path d="M44 70 C42 84 40 98 38 112 L45 112 C47 100 51 88 55 76 Z" fill="#d79d3f"/>
<path d="M88 68 C94 80 96 96 96 112 L103 112 C103 96 100 80 98 68 Z" fill="#d79d3f"/>
<path d="M52 70 C54 84 54 98 54 114 L61 114 C62 100 63 86 64 74 Z" fill="#f0be58"/>
<path d="M92 62 C100 70 104 78 104 88 C104 96 108 106 110 114 L117 114 C114 104 112 94 112 86 C112 74 108 64 100 58 Z" fill="#f0be58"/>
<path d="M38 48 C50 42 66 48 80 50 C90 51 98 50 104 56 C110 62 108 72 100 74 C92 76 80 72 70 74 C62 76 54 80 46 78 C38 76 34 68 34 60 C34 55 35 51 38 48 Z" fill="#f0be58"/>
<path d="M40 72 C46 78 54 80 62 77 C70 74 80 72 90 74 C95 75 99 75 102 73 C94 70 82 69 72 70 C60 71 50 74 40 72 Z" fill="#fbf0d8"/>
<path d="M35 112 C37 110 44 110 47 112 L47 116 L35 116 Z M51 114 C53 112 60 112 63 114 L63 118 L51 118 Z M93 112 C95 110 102 110 105 112 L105 116 L93 116 Z M107 114 C109 112 116 112 119 114 L119 118 L107 118 Z" fill="#e2a845"/>
<g fill="#1f1b18">
<circle cx="46" cy="54" r="1.9"/><circle cx="54" cy="51" r="1.9"/><circle cx="62" cy="54" r="1.9"/><circle cx="70" cy="52" r="1.9"/><circle cx="78" cy="55" r="1.9"/><circle cx="86" cy="53" r="1.9"/><circle cx="94" cy="56" r="1.9"/><circle cx="101" cy="60" r="1.8"/>
<circle cx="42" cy="62" r="1.9"/><circle cx="50" cy="61" r="1.9"/><circle cx="58" cy="62" r="1.9"/><circle cx="66" cy="60" r="1.9"/><circle cx="74" cy="63" r="1.9"/><circle cx="82" cy="61" r="1.9"/><circle cx="90" cy="63" r="1.9"/><circle cx="98" cy="67" r="1.8"/>
<circle cx="46" cy="69" r="1.7"/><circle cx="54" cy="70" r="1.7"/><circle cx="66" cy="67" r="1.6"/><circle cx="80" cy="67" r="1.6"/><circle cx="89" cy="70" r="1.6"/>
<circle cx="47" cy="84" r="1.5"/><circle cx="44" cy="96" r="1.5"/><circle cx="58" cy="86" r="1.5"/><circle cx="57" cy="100" r="1.5"/><circle cx="94" cy="82" r="1.5"/><circle cx="98" cy="96" r="1.5"/><circle cx="106" cy="80" r="1.5"/><circle cx="108" cy="96" r="1.5"/>
</g>
<path d="M30 46 C34 40 42 40 46 46 C48 52 46 60 42 64 C38 60 34 54 30 50 Z" fill="#f0be58"/>
<path d="M12 40 C12 31 19 26 27 26 C35 26 40 32 40 40 C40 49 34 54 26 54 C18 54 12 48 12 40 Z" fill="#f0be58"/>
<path d="M19 28 C17 22 21 19 25 22 Z M32 30 C33 21 39 21 40 31 Z" fill="#dca243"/>
<path d="M20.5 26 C20 23.5 21.5 22.5 23.5 23.5 Z M34.5 26.5 C35 23.5 37.5 23.5 38 27 Z" fill="#3a2c22"/>
<path d="M12 43 C12 50 18 54 26 54 C22 51 21 48 21 45 C17 45 14 45 12 43 Z" fill="#fbf0d8"/>
<path d="M12.5 40.5 C11.5 42.5 12 44.5 14 45 C16 45 17.5 43.5 16.5 41.5 Z" fill="#2b2420"/>
<path d="M14 48.5 C16.5 50 19 50 21 48.5" fill="none" stroke="#3a2c22" stroke-width="1.3" stroke-linecap="round"/>
<ellipse cx="21.5" cy="36" rx="2.3" ry="2.7" fill="#3b2a16"/>
<circle cx="22.2" cy="35" r="0.8" fill="#fff"/>
<path d="M20 38.5 C18 41.5 17 44.5 17.5 48" fill="none" stroke="#1f1b18" stroke-width="2.2" stroke-linecap="round"/>
<g fill="#1f1b18"><circle cx="30" cy="32" r="1.2"/><circle cx="34" cy="36" r="1.2"/><circle cx="29" cy="28.5" r="1"/><circle cx="35" cy="30" r="1.1"/><circle cx="32" cy="44" r="1.2"/><circle cx="37" cy="41" r="1.2"/><circle cx="38" cy="50" r="1.3"/><circle cx="42" cy="56" r="1.3"/></g>
)svg"},
      // Nightingale: small, plain brown with a pale breast and a rufous tail, singing on a twig.
      {"Nightingale", R"svg(
<path d="M20 96 C36 93 58 92 80 94 C92 95 102 97 108 99 L107 104 C98 102 88 101 76 101 C58 100 40 101 21 103 Z" fill="#8b5a3c"/>
<path d="M21 100 C40 98 58 97 78 98 C92 99 100 101 107 103 L107 104 C98 102 88 101 76 101 C58 100 40 101 21 103 Z" fill="#6e4530"/>
<path d="M84 95 C87 88 92 86 97 87 C94 89 91 92 89 95 Z" fill="#7da34a"/>
<path d="M94 89 C98 83 104 83 107 86 C103 88 99 89 96 91 Z" fill="#96bd57"/>
<path d="M52 84 L50 96 M60 84 L61 96" stroke="#c99a8a" stroke-width="2.6" stroke-linecap="round"/>
<path d="M44 95 L52 96 L56 94 M56 96 L62 96 L66 94" stroke="#c99a8a" stroke-width="2" stroke-linecap="round" fill="none"/>
<path d="M76 66 C86 60 98 52 110 50 C113 53 112 58 109 61 C100 68 90 76 78 80 Z" fill="#a3562f"/>
<path d="M80 72 C90 66 100 60 109 56" fill="none" stroke="#8a4424" stroke-width="1.6" stroke-linecap="round"/>
<path d="M26 40 C28 30 38 24 48 26 C60 28 66 38 74 48 C82 58 84 70 78 80 C72 88 58 90 46 86 C34 82 26 72 26 60 C26 52 25 46 26 40 Z" fill="#9b6a45"/>
<path d="M28 56 C30 70 38 82 50 86 C60 89 70 87 76 81 C66 84 54 82 46 76 C38 70 34 62 34 54 C34 50 30 50 28 56 Z" fill="#e6cfad"/>
<path d="M30 48 C28 56 30 66 36 74 C42 80 50 82 56 82 C48 76 42 68 40 58 C38 50 34 46 30 48 Z" fill="#f1e2c6"/>
<path d="M46 44 C58 42 70 50 76 62 C78 68 76 74 72 76 C66 70 58 66 50 62 C44 58 42 48 46 44 Z" fill="#875733"/>
<path d="M52 50 C60 52 66 58 70 66" fill="none" stroke="#71472a" stroke-width="1.5" stroke-linecap="round"/>
<path d="M27 37 L16 33.5 L27.5 34.5 Z" fill="#4a3a30"/>
<path d="M27 39 L17 41 L27 41.5 Z" fill="#5b4a3e"/>
<circle cx="34.5" cy="35" r="4.4" fill="#efe2cf"/>
<circle cx="34.5" cy="35" r="3.2" fill="#1d1b1a"/>
<circle cx="35.6" cy="33.8" r="1.1" fill="#fff"/>
)svg"},
      // Woodpecker: black and white with a red cap, clinging to a tree trunk.
      {"Woodpecker", R"svg(
<path d="M84 0 L120 0 L120 128 L84 128 Z" fill="#9a6b47"/>
<path d="M84 0 L94 0 L94 128 L84 128 Z" fill="#b3825b"/>
<path d="M110 0 L120 0 L120 128 L110 128 Z" fill="#7e5536"/>
<path d="M100 10 C98 24 102 36 100 50 M106 60 C104 74 108 88 106 104 M96 80 C95 90 97 100 96 112 M92 20 C91 28 93 34 92 40" fill="none" stroke="#6f4a2e" stroke-width="2" stroke-linecap="round"/>
<ellipse cx="102" cy="50" rx="2.6" ry="5" fill="#5a3a22"/>
<path d="M60 100 C66 110 72 118 80 124 L86 120 C80 112 74 104 70 96 Z" fill="#1f1f24"/>
<path d="M68 98 C72 108 78 116 84 122" fill="none" stroke="#34343a" stroke-width="1.4"/>
<path d="M54 44 C62 40 74 44 80 54 C86 66 84 86 76 98 C70 106 60 108 54 100 C48 92 46 78 46 66 C46 56 48 48 54 44 Z" fill="#222228"/>
<path d="M50 70 C50 82 54 94 60 100 C64 104 58 106 54 100 C48 92 46 82 47 72 Z" fill="#f4f4f0"/>
<path d="M52 72 C54 84 58 94 64 100" fill="none" stroke="#dcdcd6" stroke-width="1.5"/>
<path d="M58 62 C64 60 70 62 74 68 C70 72 64 74 58 72 Z" fill="#f4f4f0"/>
<g fill="#f4f4f0"><circle cx="70" cy="80" r="1.8"/><circle cx="76" cy="76" r="1.8"/><circle cx="72" cy="88" r="1.8"/><circle cx="78" cy="84" r="1.8"/><circle cx="74" cy="94" r="1.6"/></g>
<path d="M58 102 C62 106 66 106 70 104 C68 110 62 110 58 106 Z" fill="#e0282e"/>
<path d="M78 76 L86 74 M80 78 L86 80" stroke="#3a3a3e" stroke-width="2.4" stroke-linecap="round"/>
<path d="M74 92 L84 92 M76 95 L84 97" stroke="#3a3a3e" stroke-width="2.4" stroke-linecap="round"/>
<path d="M40 30 C44 20 58 18 66 26 C72 32 72 42 66 48 C60 54 48 54 42 48 C38 44 38 36 40 30 Z" fill="#f4f4f0"/>
<path d="M42 28 C46 18 60 16 68 26 C64 26 58 28 54 32 C50 30 46 30 42 32 Z" fill="#e0282e"/>
<path d="M50 19 C56 16 64 18 68 24 C62 22 56 22 50 23 Z" fill="#b81f25"/>
<path d="M46 40 C52 38 60 42 62 48 C56 50 50 50 44 46 Z" fill="#222228"/>
<path d="M66 32 C72 34 74 44 70 50 C68 44 66 40 64 36 Z" fill="#222228"/>
<path d="M66 30 L84 33 L84 35 L66 37 Z" fill="#4d4d55"/>
<path d="M66 33.5 L84 34 L66 37 Z" fill="#35353b"/>
<circle cx="58" cy="33" r="3.2" fill="#1d1d20"/>
<circle cx="58.9" cy="32" r="1" fill="#fff"/>
)svg"},
      // Quail: round and scaled, with the drooping plume on its head.
      {"Quail", R"svg(
<path d="M54 104 L52 116 M66 104 L67 116" stroke="#c98a5a" stroke-width="3" stroke-linecap="round"/>
<path d="M46 117 L53 117 L57 115 M60 117 L67 117 L71 115" stroke="#c98a5a" stroke-width="2.4" stroke-linecap="round" fill="none"/>
<path d="M94 62 C104 58 114 60 120 66 C112 70 104 72 96 72 Z" fill="#6f655c"/>
<path d="M22 76 C22 56 40 44 62 44 C86 44 104 58 104 78 C104 96 86 108 62 108 C38 108 22 96 22 76 Z" fill="#8b7f73"/>
<path d="M30 82 C32 96 46 106 62 106 C78 106 92 98 98 86 C86 94 74 98 62 96 C48 94 38 90 30 82 Z" fill="#efe2c8"/>
<path d="M28 74 C30 88 44 98 60 98 C72 98 84 94 90 88 C78 92 64 92 52 88 C40 84 32 80 28 74 Z" fill="#d9c29a"/>
<g fill="none" stroke="#7d6a52" stroke-width="1.6" stroke-linecap="round">
<path d="M40 88 q4 3 8 0"/><path d="M52 92 q4 3 8 0"/><path d="M64 92 q4 3 8 0"/><path d="M76 90 q4 3 8 0"/><path d="M46 98 q4 3 8 0"/><path d="M58 100 q4 3 8 0"/><path d="M70 99 q4 3 8 0"/></g>
<path d="M58 56 C72 52 90 56 100 66 C102 74 98 82 90 84 C80 86 68 82 60 74 C56 68 54 60 58 56 Z" fill="#a08060"/>
<path d="M64 64 C74 62 86 66 94 72 M66 72 C76 72 84 76 90 80" fill="none" stroke="#f1e6d0" stroke-width="2.2" stroke-linecap="round"/>
<path d="M20 40 C20 28 30 20 42 22 C52 24 58 32 58 42 C58 54 50 60 40 60 C28 60 20 52 20 40 Z" fill="#7b7069"/>
<path d="M24 44 C26 52 32 58 40 58 C38 52 34 48 30 46 C28 44 26 42 24 44 Z" fill="#2b2624"/>
<path d="M24 44 C28 44 32 46 34 50 C36 53 37 56 40 58" fill="none" stroke="#f6f1e8" stroke-width="2" stroke-linecap="round"/>
<path d="M26 34 C32 30 42 30 50 34" fill="none" stroke="#f6f1e8" stroke-width="2" stroke-linecap="round"/>
<path d="M36 24 C34 16 30 10 24 7 C20 5 16 7 17 10 C18 13 22 13 25 14 C29 16 31 20 32 25 Z" fill="#2b2624"/>
<path d="M21 38 L12 41 L21 43 Z" fill="#3a3230"/>
<circle cx="29" cy="38" r="3" fill="#1d1b1a"/>
<circle cx="29.9" cy="37.1" r="1" fill="#fff"/>
)svg"},
      // Chicken: a brown hen: small comb and wattle, short tail, no sickle feathers.
      {"Chicken", R"svg(
<path d="M56 98 L54 114 M72 98 L74 114" stroke="#f0a821" stroke-width="3.6" stroke-linecap="round"/>
<path d="M46 115 L55 115 L60 112 M66 115 L75 115 L80 112" stroke="#f0a821" stroke-width="2.8" stroke-linecap="round" fill="none"/>
<path d="M88 48 C92 34 104 28 112 32 C116 40 114 52 108 62 C104 68 98 72 92 72 Z" fill="#8e3f1c"/>
<path d="M92 50 C98 40 106 36 110 38 C110 46 106 56 100 62 Z" fill="#a94c22"/>
<path d="M30 52 C30 40 40 34 50 38 C58 42 60 52 66 54 C80 56 96 56 104 64 C112 74 108 90 96 98 C84 106 62 106 48 100 C36 94 30 82 30 70 Z" fill="#c8662e"/>
<path d="M40 84 C46 96 62 102 78 100 C90 98 100 92 104 84 C96 90 84 94 72 94 C58 94 46 90 40 84 Z" fill="#a8511f"/>
<path d="M56 66 C68 62 86 64 96 72 C98 80 92 86 84 88 C74 90 62 86 56 78 C54 74 54 70 56 66 Z" fill="#b45524"/>
<path d="M62 70 C70 68 80 70 88 74 M64 78 C72 78 80 80 86 82" fill="none" stroke="#8e3f1c" stroke-width="1.8" stroke-linecap="round"/>
<path d="M32 30 C32 22 40 18 46 20 C52 22 56 28 56 36 C56 46 50 52 42 52 C36 52 32 46 32 38 Z" fill="#c8662e"/>
<path d="M36 22 C36 16 40 14 43 17 C45 13 50 14 50 18 C53 17 55 20 53 23 C48 21 42 21 36 22 Z" fill="#e53935"/>
<path d="M33 34 L24 36 L33 40 Z" fill="#f5b52a"/>
<path d="M33 37 L25 36.5 L33 40 Z" fill="#d99614"/>
<path d="M33 41 C31 45 32 49 35 49 C38 49 38 45 36 41 Z" fill="#e53935"/>
<circle cx="40" cy="31" r="3" fill="#1d1b1a"/>
<circle cx="40.9" cy="30.1" r="1" fill="#fff"/>
<path d="M38 36 C41 35 44 35.5 46 38" fill="none" stroke="#e86a3a" stroke-width="3" stroke-linecap="round" opacity="0.8"/>
)svg"},
  };
  // The reference is to the static table, so it stays valid after the call, and so do the views
  // read from it. It is const because every caller shares the one table.
  return d;
}

}  // namespace

// Looks the name up and returns a complete document: an svg root with the namespace that a parser
// needs, the stored markup, and the closing tag. The viewBox and the size are both 128, so one
// drawing unit is one pixel at the natural size and a renderer can scale it to another. The string
// is built anew on each call and belongs to the caller. The markup is turned into a std::string
// first because a string_view cannot be joined to a string with the plus operator.
std::string drawnLandAnimalSvg(std::string_view animal) {
  // A linear scan is enough for a table this short. The comparison is exact and case-sensitive:
  // "Stork" matches and "stork" does not. The first match returns at once, so of two entries with
  // the same name the later one would not be reached.
  for (const auto& [name, markup] : drawings())
    if (name == animal)
      return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 128 128\" width=\"128\" "
             "height=\"128\">" +
             std::string(markup) + "</svg>";
  // An empty string, not an exception, says that there is no drawing under this name. A caller has
  // to test for it before parsing, as an empty string is not an SVG document.
  return {};
}

}  // namespace assetgen
