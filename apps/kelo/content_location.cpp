/*
 * Finds the content folders by letting each step override the one before: the build tree's folders
 * passed in, then the installed share folder, then the environment variables, each of which
 * replaces only its own folder.
 */
#include "content_location.h"

#include <cstdlib>
#include <system_error>

namespace KeloApp {

namespace fs = std::filesystem;

namespace {

// A variable set to an empty string counts as not set.
const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

fs::path InstalledShareFolder(const fs::path& executable) {
  // /usr/bin/kelo gives /usr/share/kelo: the first parent drops the file name, the second drops
  // bin.
  return executable.parent_path().parent_path() / "share" / "kelo";
}

ContentLocation LocateContent(const fs::path& executable, const fs::path& buildContent,
                              const fs::path& buildGenerated) {
  ContentLocation location{buildContent, buildGenerated, false};
  if (!executable.empty()) {
    const fs::path share = InstalledShareFolder(executable);
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code error;
    // The build list marks a real content folder: a stray share/kelo of something else is
    // not taken for it.
    if (fs::is_regular_file(share / "content" / "scenes" / "build.json", error))
      location = {share / "content", share / "generated-assets", true};
  }
  if (const char* content = Variable("KELO_CONTENT_DIR")) location.content = fs::absolute(content);
  if (const char* generated = Variable("KELO_GENERATED_DIR"))
    location.generated = fs::absolute(generated);
  return location;
}

fs::path RunningExecutable() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : self;
}

}  // namespace KeloApp
