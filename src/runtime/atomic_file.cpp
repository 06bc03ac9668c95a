#include "runtime/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace ZeltUtility {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const char* step, int error) {
  throw std::system_error(error, std::generic_category(),
                          std::string(step) + " \"" + path.string() + "\"");
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // best effort: the rename itself has happened
  ::fsync(fd);
  ::close(fd);
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The common tail of both writers: `fd` is open for writing on the empty file `temporary` in
// the folder of `path`, and is closed on return. Sets the mode (a reused temporary file keeps
// its old one through O_TRUNC), writes all of `bytes`, flushes them to disk, renames the
// temporary file over `path` and syncs the folder. Any failure removes the temporary file and
// throws naming `path`.
void FinishAtomicWrite(int fd, const std::filesystem::path& temporary,
                       const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  auto abandon = [&](const char* step) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    Fail(path, step, error);
  };
  if (::fchmod(fd, mode) != 0) abandon("cannot set permissions of");
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      abandon("cannot write");
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0) abandon("cannot flush");
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Fail(path, "cannot close", error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Fail(path, "cannot replace", error);
  }
  SyncFolder(FolderOf(path));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  std::string temporary =
      (FolderOf(path) / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) Fail(path, "cannot create a temporary file for", errno);
  FinishAtomicWrite(fd, temporary, path, bytes, mode);
}

void WriteFileAtomicallyThrough(const std::filesystem::path& path,
                                const std::filesystem::path& temporary, std::string_view bytes,
                                mode_t mode) {
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) Fail(path, "cannot create the new content of", errno);
  FinishAtomicWrite(fd, temporary, path, bytes, mode);
}

}  // namespace ZeltUtility
