// The cartoon character's voice and noises, one file per animation it performs ("Assets/Character/audio/").
#include <cmath>

#include "sound/Recipes.h"
#include "sound/SoundModule.h"

namespace assetgen::sound {

namespace {

// A child-like voice: espeak-ng's female voice, high, sped up a little like a cartoon.
Buffer childSays(const std::string& text, double semitones = 4.0) {
  Buffer b = speak("en-us+f4", text, 165, 80);
  return varispeed(b, semitones);
}

// Clap i starts at i * 0.24 s plus up to 0.02 s, so six claps begin within 1.22 s; the random
// pitch and delay keep them from sounding like one repeated sample.
Buffer claps(Rng& rng, int count) {
  Buffer out;
  for (int i = 0; i < count; ++i) {
    Buffer c = whiteNoise(0.04, rng);
    filter(c, FilterType::BandPass, constant(rng.range(1200, 1700)), 1.2);
    applyGain(c, expDecay(0.001, 0.008));
    mixInto(out, c, i * 0.24 + rng.range(0, 0.02), 1.0);
  }
  return out;
}

// "la" is spoken once and re-pitched for each note, so the notes differ in shift but share one
// source. Each shift comes on top of the 3 semitones already applied.
Buffer singing() {
  Buffer out;
  const double shifts[] = {0, 2, 4, 7, 4};
  const Buffer la = childSays("la", 3.0);
  for (int i = 0; i < 5; ++i) mixInto(out, varispeed(la, shifts[i]), i * 0.26, 1.0);
  return out;
}

// `make` is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Clip {
  const char* animation;
  Buffer (*make)(Rng&);
};

// Variadic so that a comma outside parentheses in a clip's body does not split it into several
// macro arguments.
#define CLIP(...)          \
  [](Rng& rng) -> Buffer { \
    (void)rng;             \
    __VA_ARGS__            \
  }

// Each name is used exactly as spelled, spaces included, for both the file name and the random
// seed; respelling one changes both.
const std::vector<Clip>& clips() {
  static const std::vector<Clip> list = {
      {"clapping", CLIP({
         Buffer b = claps(rng, 6);
         mixInto(b, childSays("yay!"), 1.0, 0.8);
         return b;
       })},
      {"dancing", CLIP({
         Buffer b =
             chime({noteHz(72), noteHz(76), noteHz(79), noteHz(76), noteHz(72), noteHz(79), noteHz(84)}, 0.17,
                   0.3, Wave::Triangle);
         for (int i = 0; i < 4; ++i) mixInto(b, knock(1800, 1200, 0.03, rng), i * 0.34, 0.6);
         return b;
       })},
      {"hooray", CLIP(return childSays("hooray!");)},
      {"jumping 1", CLIP(return boing(220, 520, 0.4);)},
      {"jumping 2", CLIP({
         Buffer b = boing(220, 520, 0.35);
         mixInto(b, boing(260, 600, 0.35), 0.45, 1.0);
         return b;
       })},
      {"singing", CLIP(return singing();)},
      {"smilling", CLIP(return childSays("hee hee hee!", 5.0);)},
      {"thank you", CLIP(return childSays("thank you!");)},
      {"yes1", CLIP(return childSays("yes!");)},
      {"yes 2", CLIP(return childSays("yeah, yeah!");)},
      {"hello", CLIP(return childSays("hello!");)},
      {"hmm", CLIP(return childSays("hmmm?", 3.0);)},
  };
  return list;
}

#undef CLIP

}  // namespace

void addCharacterTasks(TaskList& tasks, const Context& ctx) {
  const std::string base = baseFingerprint(ctx);
  for (const Clip& c : clips()) {
    Recipe r;
    r.path = std::string("Assets/Character/audio/") + c.animation + ".mp3";
    r.version = "character-1";
    r.mp3 = Mp3Options{kRate, 96, 4};
    // Captured by value because the loop variable is gone when the task runs. Seeding from the
    // name keeps a clip's sound independent of its place in the list.
    r.make = [clip = c, seed = seedOf(c.animation)]() {
      Rng rng(seed);
      Buffer b = clip.make(rng);
      // The fades come first so that normalise works on the final shape.
      fadeIn(b, 0.003);
      fadeOut(b, 0.02);
      normalise(b, -3.0);
      return b;
    };
    tasks.push_back(recipeTask(std::move(r), base));
  }
}

}  // namespace assetgen::sound
