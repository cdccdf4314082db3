// Registers the keeper's page, atlas and skeleton with the generator, as one task: the atlas and the
// skeleton are written from where the parts landed on the page.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Image.h"
#include "Runner.h"
#include "character/Character.h"

namespace assetgen {

void registerCharacterTasks(TaskList& tasks, const Context& ctx) {
  namespace fs = std::filesystem;
  // The module's own sources shape every byte of the output, so they are the fingerprint.
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(ctx.srcDir) / "character", ec))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::string all = "character-1";
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    all += "\n" + f.filename().string() + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
  }
  const std::string base = std::string(character::kFolder) + character::kName;
  Task t;
  t.name = base + ".png/.atlas/.json";
  t.outputs = {base + ".png", base + ".atlas", base + ".json"};
  t.fingerprint = fingerprintHash(all);
  t.run = [base](const Context& c) {
    const std::string root = c.resDir + "/" + base;
    makeParentDirs(root + ".png");
    const auto placed = character::packPage(character::parts(), root + ".png");
    writeText(root + ".atlas", character::atlasText(placed));
    writeText(root + ".json", character::skeletonJson(placed));
  };
  tasks.push_back(std::move(t));
}

}  // namespace assetgen
