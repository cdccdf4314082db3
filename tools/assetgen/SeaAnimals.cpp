// The four sea animals that have no emoji, drawn in the emoji set's style (see SeaAnimals.h).
#include "SeaAnimals.h"

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

#include "DrawnAnimals.h"

namespace assetgen {

namespace {

// Builds SVG documents for four sea animals as text, all in the same 128 x 128 space. Each drawing
// function works from back to front, since later shapes cover earlier ones: dark outlines, then
// coloured shapes, then texture, eyes and highlights. Outlines come from drawing a shape wider in
// a dark colour and again narrower on top. drawnAnimalSvg picks the function by name, and passes
// other names to drawnLandAnimalSvg.
constexpr double kPi = 3.14159265358979323846;

// The body is inserted as it stands, so it must already be well-formed SVG with coordinates in the
// 0 to 128 space.
std::string doc(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 128 128\" width=\"128\" height=\"128\">" +
         body + "</svg>";
}

std::string starfish() {
  std::ostringstream pts;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which is straight up because y grows downwards in SVG, and goes on in
    // steps of 36 degrees.
    const double a = -kPi / 2 + i * kPi / 5;
    // Even points are arm tips and odd ones the notches between arms. Around the centre (64, 68)
    // the first tip is at (64, 12) and the first notch at about (77.5, 49.4).
    const double r = i % 2 == 0 ? 56 : 23;
    pts << (i ? " L" : "M") << 64 + r * std::cos(a) << ' ' << 68 + r * std::sin(a);
  }
  pts << 'Z';
  std::ostringstream s;
  // The same path twice, with strokes of 17 and 11, leaves a dark rim of (17 - 11) / 2 = 3 units.
  // The wide round joins are what turn the sharp star into plump arms, and they add 8.5 units
  // beyond each tip, so the radius of 56 cannot grow much.
  s << "<path d=\"" << pts.str()
    << "\" fill=\"#d9541e\" stroke=\"#d9541e\" stroke-width=\"17\" stroke-linejoin=\"round\"/>"
    << "<path d=\"" << pts.str()
    << "\" fill=\"#ff8a3d\" stroke=\"#ff8a3d\" stroke-width=\"11\" stroke-linejoin=\"round\"/>";
  // A paler ridge down each arm, then the dotted texture.
  for (int i = 0; i < 5; ++i) {
    // Steps of 72 degrees from the same start, so each ridge runs along one of the tips above.
    const double a = -kPi / 2 + i * 2 * kPi / 5;
    s << "<path d=\"M64 68 L" << 64 + 48 * std::cos(a) << ' ' << 68 + 48 * std::sin(a)
      << "\" stroke=\"#ffad6b\" stroke-width=\"9\" stroke-linecap=\"round\"/>";
    for (int k = 1; k <= 4; ++k) {
      // Dots sit at 19.5, 29, 38.5 and 48 from the centre, the last at the ridge's end, and shrink
      // from 2.85 to 1.8 as the arm narrows.
      const double r = 10 + k * 9.5;
      const double dr = 3.2 - k * 0.35;
      s << "<circle cx=\"" << 64 + r * std::cos(a) << "\" cy=\"" << 68 + r * std::sin(a) << "\" r=\"" << dr
        << "\" fill=\"#ffe0b8\"/>";
      for (int side : {-1, 1}) {
        // The angle shrinks as the distance grows, which keeps the small dots about 5 units to
        // either side of the ridge along the whole arm: 16.5 * sin(0.333) is 5.4 and 45 *
        // sin(0.111) is 5.0.
        const double b = a + side * 0.5 / (k + 0.5);
        s << "<circle cx=\"" << 64 + (r - 3) * std::cos(b) << "\" cy=\"" << 68 + (r - 3) * std::sin(b)
          << "\" r=\"1.6\" fill=\"#e8672c\"/>";
      }
    }
  }
  s << "<circle cx=\"64\" cy=\"68\" r=\"7\" fill=\"#ffb273\"/>"
    << "<ellipse cx=\"52\" cy=\"44\" rx=\"5\" ry=\"9\" fill=\"#fff\" opacity=\"0.35\" transform=\"rotate(25 "
       "52 44)\"/>";
  return doc(s.str());
}

std::string urchin() {
  std::ostringstream s;
  // Both layers draw the same spines. All the wide dark ones come first, so the narrow light ones
  // show a rim of (5.5 - 3.2) / 2 = 1.15 units.
  for (int layer = 0; layer < 2; ++layer) {
    const char* color = layer == 0 ? "#3d1a5c" : "#6a34a0";
    const double width = layer == 0 ? 5.5 : 3.2;
    for (int i = 0; i < 36; ++i) {
      // Every second spine is turned by 0.05 radians and is 5 units shorter, so the ring looks
      // less regular.
      const double a = i * 2 * kPi / 36 + (i % 2) * 0.05;
      // Spines start at radius 30, inside the disc of radius 37 drawn after them, which hides
      // their roots.
      const double r1 = 30, r2 = i % 2 ? 56 : 61;
      s << "<path d=\"M" << 64 + r1 * std::cos(a) << ' ' << 66 + r1 * std::sin(a) << " L"
        << 64 + r2 * std::cos(a) << ' ' << 66 + r2 * std::sin(a) << "\" stroke=\"" << color
        << "\" stroke-width=\"" << width << "\" stroke-linecap=\"round\"/>";
    }
  }
  s << "<circle cx=\"64\" cy=\"66\" r=\"37\" fill=\"#4a1f6e\"/>"
    << "<circle cx=\"64\" cy=\"66\" r=\"34\" fill=\"#7b3fa8\"/>";
  // Rows of little bumps where the spines grow, lighter towards the top.
  for (int ring = 1; ring <= 3; ++ring)
    for (int i = 0; i < 6 * ring; ++i) {
      // Ring n holds 6n bumps at radius 9.5n, so neighbours are about 10 units apart along each
      // ring. The ring * 0.3 turn keeps the rings from lining up in spokes.
      const double a = i * 2 * kPi / (6 * ring) + ring * 0.3;
      const double r = ring * 9.5;
      s << "<circle cx=\"" << 64 + r * std::cos(a) << "\" cy=\"" << 66 + r * std::sin(a)
        << "\" r=\"2.4\" fill=\"#9a62c9\"/>";
    }
  s << "<circle cx=\"64\" cy=\"66\" r=\"4\" fill=\"#b58ade\"/>"
    << "<ellipse cx=\"50\" cy=\"50\" rx=\"10\" ry=\"6\" fill=\"#fff\" opacity=\"0.3\" transform=\"rotate(-35 "
       "50 50)\"/>";
  return doc(s.str());
}

std::string stingray() {
  // One closed outline, used for both the dark shape and the coloured one, so the two stay in
  // register when it is edited.
  const std::string body =
      "M64 14 C76 18 90 34 104 44 C112 50 120 56 124 62 C112 70 92 76 80 86 C74 92 68 98 64 100 "
      "C60 98 54 92 48 86 C36 76 16 70 4 62 C8 56 16 50 24 44 C38 34 52 18 64 14 Z";
  std::ostringstream s;
  // The tail comes first because the body must cover its root: it starts at (64, 96), just inside
  // the body's lower tip at (64, 100).
  s << "<path d=\"M64 96 C66 108 74 118 90 124\" fill=\"none\" stroke=\"#3f5a6e\" stroke-width=\"6\" "
       "stroke-linecap=\"round\"/>"
    << "<path d=\"M64 96 C66 108 74 118 90 124\" fill=\"none\" stroke=\"#6f8fa6\" stroke-width=\"3\" "
       "stroke-linecap=\"round\"/>"
    << "<path d=\"" << body
    << "\" fill=\"#3f5a6e\" stroke=\"#3f5a6e\" stroke-width=\"4\" stroke-linejoin=\"round\"/>"
    << "<path d=\"" << body << "\" fill=\"#7c9db5\"/>"
    << "<path d=\"M64 26 C74 34 82 50 84 62 C82 74 74 84 64 90 C54 84 46 74 44 62 C46 50 54 34 64 26 Z\" "
       "fill=\"#93b3c9\"/>";
  struct Dot {
    double x, y, r;
  };
  // Apart from the one on the centre line, the spots are mirror pairs about x = 64, such as 40 and
  // 88, which add up to 128. Move both of a pair to keep the animal even.
  for (const Dot& d : std::initializer_list<Dot>{{40.0, 52.0, 2.6},
                                                 {30.0, 60.0, 2.0},
                                                 {50.0, 70.0, 2.2},
                                                 {88.0, 52.0, 2.6},
                                                 {98.0, 60.0, 2.0},
                                                 {78.0, 70.0, 2.2},
                                                 {64.0, 78.0, 2.0},
                                                 {20.0, 62.0, 1.6},
                                                 {108.0, 62.0, 1.6}})
    s << "<circle cx=\"" << d.x << "\" cy=\"" << d.y << "\" r=\"" << d.r << "\" fill=\"#dfeaf2\"/>";
  // Each glint is shifted by the same (1, -1) from its eye rather than mirrored, so both eyes seem
  // lit from one side.
  s << "<ellipse cx=\"56\" cy=\"36\" rx=\"3.4\" ry=\"4\" fill=\"#1d2a33\"/>"
    << "<ellipse cx=\"72\" cy=\"36\" rx=\"3.4\" ry=\"4\" fill=\"#1d2a33\"/>"
    << "<circle cx=\"57\" cy=\"35\" r=\"1.2\" fill=\"#fff\"/><circle cx=\"73\" cy=\"35\" r=\"1.2\" "
       "fill=\"#fff\"/>"
    << "<path d=\"M58 46 Q64 50 70 46\" fill=\"none\" stroke=\"#1d2a33\" stroke-width=\"1.6\" "
       "stroke-linecap=\"round\"/>"
    << "<ellipse cx=\"46\" cy=\"40\" rx=\"12\" ry=\"4\" fill=\"#fff\" opacity=\"0.3\" transform=\"rotate(-30 "
       "46 40)\"/>";
  return doc(s.str());
}

std::string seahorse() {
  // Every part is drawn twice: first wider in the outline colour, then in its own colour, so that only the
  // outer edge of the whole animal shows a line.
  const std::string tail = "M62 86 C56 100 60 116 76 116 C88 116 92 102 83 97 C77 94 71 99 75 105";
  const std::string body =
      "M52 34 C70 32 86 48 84 68 C83 80 74 90 62 90 C52 90 50 80 54 70 C57 60 52 52 46 46 C44 40 46 36 52 34 "
      "Z";
  const std::string head = "M40 22 C48 14 64 14 68 24 C72 32 66 42 56 44 C48 46 40 40 38 32 Z";
  // An open line like the tail, so its thickness comes from the stroke alone. The round cap of the
  // dark stroke adds 6 units past (18, 38).
  const std::string snout = "M42 32 L18 38";
  const std::string fin = "M82 52 C96 54 98 70 84 74 Z";
  const std::string crown = "M50 18 L54 6 L58 16 L63 8 L64 20 Z";
  std::ostringstream s;
  const char* dark = "#c26a12";
  // All dark shapes must come before the first coloured one; a dark shape drawn later would put a
  // line across the joints. The tail's strokes of 14 and 9 leave a rim of 2.5 units, while body
  // and head get 2 from the outer half of their 4-unit stroke.
  s << "<path d=\"" << tail << "\" fill=\"none\" stroke=\"" << dark
    << "\" stroke-width=\"14\" stroke-linecap=\"round\"/>"
    << "<path d=\"" << snout << "\" stroke=\"" << dark << "\" stroke-width=\"12\" stroke-linecap=\"round\"/>"
    << "<path d=\"" << fin << "\" fill=\"" << dark << "\" stroke=\"" << dark
    << "\" stroke-width=\"4\" stroke-linejoin=\"round\"/>"
    << "<path d=\"" << crown << "\" fill=\"" << dark << "\" stroke=\"" << dark
    << "\" stroke-width=\"4\" stroke-linejoin=\"round\"/>"
    << "<path d=\"" << body << "\" fill=\"" << dark << "\" stroke=\"" << dark << "\" stroke-width=\"4\"/>"
    << "<path d=\"" << head << "\" fill=\"" << dark << "\" stroke=\"" << dark << "\" stroke-width=\"4\"/>"
    << "<path d=\"" << fin << "\" fill=\"#ffd36b\"/>"
    << "<path d=\"" << crown
    << "\" fill=\"#ffc23d\" stroke=\"#ffc23d\" stroke-width=\"1\" stroke-linejoin=\"round\"/>"
    << "<path d=\"" << tail
    << "\" fill=\"none\" stroke=\"#ffb02e\" stroke-width=\"9\" stroke-linecap=\"round\"/>"
    << "<path d=\"" << snout << "\" stroke=\"#ffb02e\" stroke-width=\"7\" stroke-linecap=\"round\"/>"
    << "<path d=\"" << body << "\" fill=\"#ffb02e\"/>"
    << "<path d=\"" << head
    << "\" fill=\"#ffb02e\"/>"
    // Belly: paler, with the ring ridges of a seahorse.
    << "<path d=\"M50 48 C58 54 62 62 58 72 C56 80 56 86 62 88 C54 90 48 84 50 74 C52 64 50 56 46 50 Z\" "
       "fill=\"#ffd98a\"/>";
  // Six curved ridges from y = 52 to y = 83, each drifting right to follow the belly: the first
  // runs from (48, 52) to (62, 51), the last from (52, 83) to (68, 82).
  for (int i = 0; i < 6; ++i) {
    const double y = 52 + i * 6.2;
    s << "<path d=\"M" << 48 + i * 0.8 << ' ' << y << " Q" << 56 + i << ' ' << y + 1.5 << ' ' << 62 + i * 1.2
      << ' ' << y - 1
      << "\" fill=\"none\" stroke=\"#e8901f\" stroke-width=\"1.6\" stroke-linecap=\"round\"/>";
  }
  // The pupil is one unit left of the eye's centre, so the animal looks towards its snout.
  s << "<circle cx=\"54\" cy=\"27\" r=\"6\" fill=\"#fff\"/><circle cx=\"53\" cy=\"27\" r=\"3.5\" "
       "fill=\"#2a2d2f\"/>"
    << "<circle cx=\"52\" cy=\"25.6\" r=\"1.2\" fill=\"#fff\"/>"
    << "<ellipse cx=\"74\" cy=\"52\" rx=\"4\" ry=\"9\" fill=\"#fff\" opacity=\"0.35\" transform=\"rotate(-20 "
       "74 52)\"/>";
  return doc(s.str());
}

}  // namespace

// Names are matched exactly, including case. An empty string from drawnLandAnimalSvg counts as
// having no drawing, so callers get either a document or an exception.
std::string drawnAnimalSvg(std::string_view animal) {
  if (animal == "Seahorse") return seahorse();
  if (animal == "Starfish") return starfish();
  if (animal == "Stingray") return stingray();
  if (animal == "Urchin") return urchin();
  if (std::string land = drawnLandAnimalSvg(animal); !land.empty()) return land;
  throw std::runtime_error("no drawing for " + std::string(animal));
}

}  // namespace assetgen
