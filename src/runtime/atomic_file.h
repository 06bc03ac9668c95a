// WriteFileAtomically: replace a small file so that it is never seen half-written.
//
// The bytes go to a temporary file in the same folder, are flushed to disk (fsync), and the
// temporary file is renamed over the target, then the folder is synced; a crash leaves either
// the old file or the new one, whole. Used for preferences and the generated device
// identifier; not for large files.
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

}  // namespace ZeltUtility
