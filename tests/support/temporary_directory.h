#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace termflag {

// A directory of the test's own, new in the system's temporary directory; it goes, with all it
// holds, when the object goes. Its path is empty where none could be made.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
      const std::filesystem::path candidate = temp / ("termflag-test-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        path = candidate.string();
      }
    }
  }
  ~TemporaryDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  std::string path;
};

}  // namespace termflag
