// The resource generator's command line: builds res/ from open art, fonts and speech, and draws a contact
// sheet of what it made.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ContactSheet.h"
#include "Runner.h"
#include "Task.h"
#include "Tidy.h"
#include "games/Games.h"

#ifndef ASSETGEN_SRC_DIR
// Used when the build defines no source directory; the path then depends on where the program is
// started.
#define ASSETGEN_SRC_DIR "."
#endif
#ifndef ASSETGEN_INPUTS_DIR
// Adjacent string literals are joined by the compiler, so ASSETGEN_SRC_DIR must be a quoted
// literal. With the default above this becomes "./node_modules".
#define ASSETGEN_INPUTS_DIR ASSETGEN_SRC_DIR "/node_modules"
#endif

namespace {

// The job count of "-j N", "-jN" or "--jobs=N" among a command's words; 0 when none is given.
int jobsIn(const std::vector<std::string>& words) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    std::string n;
    // The number is the next word. An option standing last has none and is passed over.
    if ((w == "-j" || w == "--jobs") && i + 1 < words.size()) {
      n = words[i + 1];
    } else if (w.rfind("--jobs=", 0) == 0) {
      // The equals sign is part of the match, so make's own "--jobserver-auth=..." is not taken
      // for a job count.
      n = w.substr(7);
    } else if (w.rfind("-j", 0) == 0 && w.size() > 2 && std::isdigit(static_cast<unsigned char>(w[2]))) {
      n = w.substr(2);
    }
    // Only a word made wholly of digits counts. In "-j all" the word "all" is a target, so the
    // scan goes on. A given 0 becomes 1, which keeps 0 free to mean that nothing was found.
    if (!n.empty() && std::all_of(n.begin(), n.end(), [](unsigned char c) { return std::isdigit(c); }))
      return std::max(1, std::atoi(n.c_str()));
  }
  return 0;
}

// Runs of separators give no empty words, so "  -j8  -k" becomes "-j8" and "-k". A space as
// separator also splits at tabs; any other separator stands alone.
std::vector<std::string> splitWords(const std::string& text, char sep) {
  std::vector<std::string> words;
  std::string w;
  for (const char c : text) {
    if (c == sep || (sep == ' ' && c == '\t')) {
      if (!w.empty()) words.push_back(std::move(w));
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(std::move(w));
  return words;
}

// How many tasks to run at once when no --jobs is given: what the build that started us was given (make
// passes it in MAKEFLAGS, ninja only on its own command line, found by walking up the parent processes),
// else CMAKE_BUILD_PARALLEL_LEVEL, else every core. A build given -j8 on a shared machine keeps to 8.
int jobsOfTheBuild() {
  // A MAKEFLAGS without a count yields 0 and falls through to the search below.
  if (const char* flags = std::getenv("MAKEFLAGS"))
    if (const int j = jobsIn(splitWords(flags, ' '))) return j;
  long pid = long(getppid());
  // At most six ancestors are looked at, and the walk ends before process 1.
  for (int depth = 0; depth < 6 && pid > 1; ++depth) {
    // Linux keeps the arguments here with a zero byte after each, hence the split on it. A file
    // that can't be opened reads as empty, so the loop simply goes on to the parent lookup.
    std::ifstream cmd("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(cmd)), std::istreambuf_iterator<char>());
    const std::vector<std::string> words = splitWords(text, '\0');
    if (!words.empty()) {
      // Only the file name is compared, so "/usr/bin/ninja" counts as "ninja".
      const std::string tool = std::filesystem::path(words[0]).filename().string();
      if (tool == "ninja" || tool == "make" || tool == "gmake") {
        // The nearest build tool settles it: if it has no count, outer ones are not asked and the
        // environment variable is tried next.
        if (const int j = jobsIn(words)) return j;
        break;  // the build tool chose its own default
      }
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ppid ...": the name may hold spaces, so read after its closing parenthesis.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) break;
    const std::vector<std::string> rest = splitWords(line.substr(close + 1), ' ');
    // For "812 (my tool) S 640 ..." the words after the parenthesis are "S" and "640", so the
    // parent is the second. A short line ends the walk.
    if (rest.size() < 2) break;
    pid = std::atol(rest[1].c_str());
  }
  if (const char* level = std::getenv("CMAKE_BUILD_PARALLEL_LEVEL"))
    if (std::atoi(level) > 0) return std::atoi(level);
  // The library may report 0 when it can't tell the number of cores, so at least 1 is returned.
  return std::max(1, int(std::thread::hardware_concurrency()));
}

// Returns 2 so that main can pass it straight on; a failed build or sheet gives 1 instead.
int usage() {
  std::fprintf(stderr,
               "usage: assetgen --res <dir> [--contact-sheet <png>] [--jobs N] [--inputs <node_modules>]\n"
               "       assetgen --no-build --res <dir> --contact-sheet <png> [--only <text>]\n"
               "  --no-build   draw the sheet of an existing tree without building it\n"
               "       assetgen --no-build --res <dir> --puzzle-preview <png> --animal Bear [--animal ...]\n"
               "       assetgen --no-build --res <dir> --animal-sheet <png>\n"
               "       assetgen --no-build --res <dir> --photo-sheet <png> [--animal Bear ...]\n"
               "  --only       only pictures whose path holds this text\n"
               "       assetgen --no-build --res <dir> --sheet-frames <png> [--hd] [--only FX]\n"
               "  --sheet-frames  every frame of the games' sheets, from the base or the \"-hd\" pictures\n");
  return 2;
}

}  // namespace

// Reads all options first, then builds unless told not to, then draws whichever sheets were asked
// for. A failure is kept in status and later steps still run, so one call can report several
// failures.
int main(int argc, char** argv) {
  std::string res, sheet;
  std::string inputs = ASSETGEN_INPUTS_DIR;
  int jobs = 0;
  std::string only, preview, frames, animalSheet, photoSheet;
  bool hd = false;
  std::vector<std::string> previewAnimals;
  bool build = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps over the value it hands out. It is called only once an option's name has matched, so
    // other branches use up nothing. With no word left it gives null, the branch fails, and the
    // option falls through to the usage text.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--res" && (v = next())) {
      res = v;
    } else if (a == "--no-build") {
      build = false;
    } else if (a == "--puzzle-preview" && (v = next())) {
      preview = v;
    } else if (a == "--animal" && (v = next())) {
      previewAnimals.emplace_back(v);
    } else if (a == "--sheet-frames" && (v = next())) {
      frames = v;
    } else if (a == "--hd") {
      hd = true;
    } else if (a == "--only" && (v = next())) {
      only = v;
    } else if (a == "--photo-sheet" && (v = next())) {
      photoSheet = v;
    } else if (a == "--animal-sheet" && (v = next())) {
      animalSheet = v;
    } else if (a == "--contact-sheet" && (v = next())) {
      sheet = v;
    } else if (a == "--jobs" && (v = next())) {
      // Anything below 1, or not a number, becomes 1, so 0 below still means that no count was
      // given.
      jobs = std::max(1, std::atoi(v));
    } else if (a == "--inputs" && (v = next())) {
      inputs = v;
    } else {
      return usage();
    }
  }
  // The resource directory is needed even with --no-build, since the sheets are drawn from it.
  if (res.empty()) return usage();
  if (jobs == 0) jobs = jobsOfTheBuild();

  int status = 0;
  if (build) {
    const auto start = std::chrono::steady_clock::now();
    std::filesystem::create_directories(res);
    // The path is made absolute so that what the tasks write does not depend on the working
    // directory.
    assetgen::Context ctx{std::filesystem::absolute(res).string(), inputs, ASSETGEN_SRC_DIR};
    assetgen::TaskList tasks;
    // All modules must be registered before the run and the removal: files are kept or removed by
    // this one list, so leaving a module out would make its pictures count as no longer made.
    assetgen::registerPictureTasks(tasks, ctx);
    assetgen::registerUiTasks(tasks, ctx);
    assetgen::registerSoundTasks(tasks, ctx);
    assetgen::registerCharacterTasks(tasks, ctx);
    assetgen::registerGameTasks(tasks, ctx);
    const assetgen::RunResult r = assetgen::runTasks(tasks, ctx, jobs);
    // A reused tree keeps what an older generator made; a stale picture beside its new form would win.
    const size_t removed = assetgen::removeUnlisted(tasks, ctx).size();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %d made, %d up to date, %d failed, %zu no longer made removed in %.1f s\n", r.ran,
                r.skipped, r.failed, removed, secs);
    // Failed tasks only set the exit status; the sheets below are still drawn from what the tree
    // holds.
    if (r.failed) status = 1;
  }
  if (!sheet.empty()) {
    try {
      // Each sheet has its own try block, so an exception in one is reported and the next is still
      // attempted.
      const int n = assetgen::writeContactSheet(res, sheet, only);
      std::printf("assetgen: contact sheet of %d pictures in %s\n", n, sheet.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: contact sheet failed: %s\n", e.what());
      status = 1;
    }
  }
  if (!frames.empty()) {
    try {
      // The --only text has another meaning here: it names one sheet, such as FX, where the
      // contact sheet looks for it in picture paths.
      const int n = assetgen::games::writeFrameContactSheet(res, frames, hd ? 2 : 1, only);
      std::printf("assetgen: %d sheet frames drawn in %s\n", n, frames.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: sheet frames failed: %s\n", e.what());
      status = 1;
    }
  }
  if (!animalSheet.empty()) {
    try {
      // The build's context ended with its block and does not exist at all under --no-build, so a
      // new one is made with the same values.
      const assetgen::Context ctx{std::filesystem::absolute(res).string(), inputs, ASSETGEN_SRC_DIR};
      const int n = assetgen::writeAnimalSheet(ctx, animalSheet);
      std::printf("assetgen: %d animals drawn in %s\n", n, animalSheet.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: animal sheet failed: %s\n", e.what());
      status = 1;
    }
  }
  if (!photoSheet.empty()) {
    try {
      // The names collected from --animal serve both this sheet and the puzzle preview.
      const int n = assetgen::writePhotoSheet(res, photoSheet, previewAnimals);
      std::printf("assetgen: %d photos drawn in %s\n", n, photoSheet.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: photo sheet failed: %s\n", e.what());
      status = 1;
    }
  }
  if (!preview.empty()) {
    try {
      const int n = assetgen::writePuzzlePreview(res, preview, previewAnimals);
      std::printf("assetgen: %d puzzles drawn in %s\n", n, preview.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: puzzle preview failed: %s\n", e.what());
      status = 1;
    }
  }
  // 0 only if no task failed and no requested sheet threw.
  return status;
}
