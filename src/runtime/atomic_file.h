// WriteFileAtomically: replace a file so that it is never seen half-written.
//
// The bytes go to a temporary file in the same folder, are flushed to disk (fsync), and the
// temporary file is renamed over the target, then the folder is synced; a crash leaves either
// the old file or the new one, whole. Used for preferences and the generated device
// identifier (a unique temporary file per write), and for the save files
// (WriteFileAtomicallyThrough, a fixed temporary name beside the file).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace ZeltUtility {

// Expects: the folder of `path` exists. The file ends with permissions `mode` (not subject to
// the umask). Throws std::system_error naming the path on any failure, leaving the old file
// (if any) in place and no temporary file behind. Thread: any; not for concurrent writers of
// the same path.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         mode_t mode = 0600);

// The same, through a temporary file of the caller's choosing rather than a fresh unique one:
// `temporary` must lie in the folder of `path`; it is created, or truncated when an interrupted
// earlier write left it behind, so a crash leaves at most that one stale file, which the next
// write reuses. Throws std::system_error naming `path` ("cannot create the new content of" when
// `temporary` cannot be opened), leaving the old file in place and `temporary` removed (unless
// it could not be opened at all).
void WriteFileAtomicallyThrough(const std::filesystem::path& path,
                                const std::filesystem::path& temporary, std::string_view bytes,
                                mode_t mode = 0600);

}  // namespace ZeltUtility
