// Test support for the runtime layer: temporary folders and environment variables that are
// restored when the test ends.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace ZeltUtility::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

 private:
  std::filesystem::path path_;
};

// Sets (or, with nullopt, unsets) environment variables; restores every one it touched.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ScopedEnvironment& Set(const std::string& name, std::optional<std::string> value);

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Writes `text` to `file`, creating parent folders.
void WriteText(const std::filesystem::path& file, const std::string& text);
std::string ReadText(const std::filesystem::path& file);
// The permission bits of `path` (for example 0700).
unsigned Mode(const std::filesystem::path& path);

}  // namespace ZeltUtility::testing
