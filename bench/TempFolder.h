// A folder of a benchmark's own under the system's temporary folder, removed with all it holds when the
// object goes (a benchmark that writes files, downloads a game caches among them, leaves nothing behind).
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class TempFolder {
 public:
  // `prefix` begins the folder's name; where none can be made, the temporary folder itself is used and
  // left as it is.
  explicit TempFolder(const std::string& prefix) {
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    std::string t = ((ec ? std::filesystem::path("/tmp") : base) / (prefix + "XXXXXX")).string();
    owned_ = mkdtemp(t.data()) != nullptr;
    path_ = owned_ ? t : (ec ? std::string("/tmp") : base.string());
  }
  ~TempFolder() {
    std::error_code ec;
    if (owned_) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool owned_ = false;
};

}  // namespace bench
