// Fonts under the names the game asks for, copied from Debian's font packages, with the fallbacks the text
// renderer needs for Arabic and CJK names (the CJK fonts cut down to the characters the game shows), and
// res/fonts.json mapping each asked-for name to its file.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "../Image.h"
#include "Ui.h"

namespace assetgen::ui {

namespace {

struct Copied {
  const char* source;
  const char* target;  // under res/fonts/
};

const Copied kCopies[] = {
    {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf", "Roboto-Bold.ttf"},
    {"/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf", "RobotoCondensed-Regular.ttf"},
    // The game's "Privacy policy" font; FreeType reads it by its content, so the OpenType outlines of
    // Comic Neue serve under the .ttf name the game asks for.
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", "DoctorSoosBold.ttf"},
    {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", "NotoSansArabic-Regular.ttf"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "LiberationSans-Regular.ttf"},
    {"/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf", "LiberationMono-Bold.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"},
};

const char* kCjkSource = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
struct Subset {
  int faceIndex;  // in the collection: 0 JP, 1 KR, 2 SC
  const char* target;
};
const Subset kSubsets[] = {{2, "NotoSansCJKsc-Names.otf"}, {1, "NotoSansCJKkr-Names.otf"}};

std::string fileStamp(const char* path) {
  struct stat st {};
  if (stat(path, &st) != 0) return std::string(path) + ":missing";
  return std::string(path) + ":" + std::to_string(st.st_size);
}

// Every character a name label or a language row can show, plus printable ASCII, so that a row mixing
// Latin and CJK ("Chinese (中文)") can be drawn with the fallback font alone.
std::string subsetText(const Context& ctx) {
  std::string text;
  for (int c = 0x20; c < 0x7f; ++c) text += static_cast<char>(c);
  const auto rows = readTsv(ctx.srcDir + "/data/names.tsv");
  for (size_t r = 1; r < rows.size(); ++r)
    for (size_t i = 1; i < rows[r].size(); ++i) text += rows[r][i];
  for (const auto& l : languages()) text += l.native;
  return text;
}

void run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start " + argv[0]);
  if (pid == 0) {
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(argv[0] + " " + argv[1] + " failed (is python3-fonttools installed?)");
}

}  // namespace

void addFontTasks(TaskList& tasks, const Context& ctx) {
  std::string fp = "fonts v1";
  for (const auto& c : kCopies) fp += "|" + fileStamp(c.source);
  std::vector<std::string> outputs;
  for (const auto& c : kCopies) outputs.push_back(std::string("fonts/") + c.target);
  tasks.push_back(makeTask("fonts: copies", outputs, fp, [](const Context& c) {
    for (const auto& f : kCopies) {
      const std::string to = c.resDir + "/fonts/" + f.target;
      makeParentDirs(to);
      std::filesystem::copy_file(f.source, to, std::filesystem::copy_options::overwrite_existing);
    }
  }));

  const std::string textHash = hashText(subsetText(ctx));
  for (const auto& s : kSubsets) {
    tasks.push_back(makeTask(std::string("fonts: ") + s.target, {std::string("fonts/") + s.target},
                             "subset v1 " + fileStamp(kCjkSource) + textHash + std::to_string(s.faceIndex),
                             [s](const Context& c) {
                               const std::string out = c.resDir + "/fonts/" + s.target;
                               makeParentDirs(out);
                               const std::string textFile = out + ".chars.txt";
                               writeText(textFile, subsetText(c));
                               const std::string tmp = out + ".part";
                               // fontTools keeps the source's timestamps unless asked, so the subset is
                               // reproducible.
                               run({"/usr/bin/python3", "-m", "fontTools.subset", kCjkSource,
                                    "--font-number=" + std::to_string(s.faceIndex), "--text-file=" + textFile,
                                    "--output-file=" + tmp, "--layout-features=*", "--no-hinting",
                                    "--name-IDs=*", "--name-languages=*"});
                               std::filesystem::rename(tmp, out);
                               std::filesystem::remove(textFile);
                             }));
  }

  tasks.push_back(makeTask("fonts: map", {"fonts.json"}, "font map v1", [](const Context& c) {
    // Keys are the font names as the game's code asks for them; values are files under res/.
    nlohmann::ordered_json names = {
        {"Roboto-Bold.ttf", "fonts/Roboto-Bold.ttf"},
        {"Roboto-Bold", "fonts/Roboto-Bold.ttf"},
        {"RobotoCondensed-Regular", "fonts/RobotoCondensed-Regular.ttf"},
        {"RobotoCondensed-Regular.ttf", "fonts/RobotoCondensed-Regular.ttf"},
        {"DoctorSoosBold.ttf", "fonts/DoctorSoosBold.ttf"},
        {"DoctorSoosBold", "fonts/DoctorSoosBold.ttf"},
        {"arial", "fonts/LiberationSans-Regular.ttf"},
        {"Helvetica", "fonts/LiberationSans-Regular.ttf"},
        {"Courier New Bold", "fonts/LiberationMono-Bold.ttf"},
        {"system", "fonts/DejaVuSans.ttf"},
    };
    nlohmann::ordered_json fallbacks = {
        {"arabic", "fonts/NotoSansArabic-Regular.ttf"},
        {"cjk", "fonts/NotoSansCJKsc-Names.otf"},
        {"korean", "fonts/NotoSansCJKkr-Names.otf"},
    };
    nlohmann::ordered_json root = {{"names", names}, {"fallbacks", fallbacks}};
    writeText(c.resDir + "/fonts.json", root.dump(2) + "\n");
  }));
}

}  // namespace assetgen::ui
