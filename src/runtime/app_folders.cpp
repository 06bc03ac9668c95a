#include "runtime/app_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#ifndef KELO_DEFAULT_CONTENT_DIR
#error "KELO_DEFAULT_CONTENT_DIR must be defined by the build"
#endif
#ifndef KELO_GENERATED_ASSETS_DIR
#error "KELO_GENERATED_ASSETS_DIR must be defined by the build"
#endif

namespace ZeltUtility {
namespace {

namespace fs = std::filesystem;

constexpr const char* kApplicationFolderName = "kelo";

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

fs::path HomeFolder() {
  if (const char* home = Variable("HOME")) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return found->pw_dir;
  }
  throw std::runtime_error("cannot find the home folder: HOME is unset and the user has none");
}

// KELO_* override, else an absolute XDG_* base + "kelo", else ~/<fallback> + "kelo".
fs::path Resolve(const char* override, const char* xdg, const char* homeRelative) {
  if (const char* value = Variable(override)) return fs::absolute(value);
  if (const char* base = Variable(xdg); base != nullptr && fs::path(base).is_absolute()) {
    return fs::path(base) / kApplicationFolderName;
  }
  return HomeFolder() / homeRelative / kApplicationFolderName;
}

}  // namespace

void CreatePrivateFolders(const fs::path& folder) {
  std::vector<fs::path> missing;
  for (fs::path p = folder.lexically_normal(); !p.empty(); p = p.parent_path()) {
    std::error_code error;
    const auto status = fs::status(p, error);
    if (fs::exists(status)) {
      if (!fs::is_directory(status)) {
        throw fs::filesystem_error("not a folder", p,
                                   std::make_error_code(std::errc::not_a_directory));
      }
      break;
    }
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      throw fs::filesystem_error("cannot create folder", *it,
                                 std::error_code(errno, std::generic_category()));
    }
  }
  if (!fs::is_directory(folder)) {
    throw fs::filesystem_error("not a folder", folder,
                               std::make_error_code(std::errc::not_a_directory));
  }
}

fs::path ApplicationDataFolder() {
  const fs::path folder = Resolve("KELO_DATA_DIR", "XDG_DATA_HOME", ".local/share");
  CreatePrivateFolders(folder);
  return folder;
}

fs::path PreferencesFolder() {
  const fs::path folder = Resolve("KELO_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
  CreatePrivateFolders(folder);
  return folder;
}

fs::path ContentFolder() {
  if (const char* value = Variable("KELO_CONTENT_DIR")) return fs::absolute(value);
  return KELO_DEFAULT_CONTENT_DIR;
}

fs::path GeneratedAssetsFolder() {
  if (const char* value = Variable("KELO_GENERATED_DIR")) return fs::absolute(value);
  return KELO_GENERATED_ASSETS_DIR;
}

}  // namespace ZeltUtility
