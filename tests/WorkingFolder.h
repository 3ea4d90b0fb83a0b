/// \brief A test's working folder for a while: the one before comes back however the test ends.
#pragma once

#include <filesystem>

namespace swaylab::test {

class TWorkingFolder {
 public:
  explicit TWorkingFolder(const std::filesystem::path& folder)
      : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~TWorkingFolder() { std::filesystem::current_path(before_); }
  TWorkingFolder(const TWorkingFolder&) = delete;
  TWorkingFolder& operator=(const TWorkingFolder&) = delete;

 private:
  std::filesystem::path before_;
};

}  // namespace swaylab::test
