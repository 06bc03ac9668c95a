// State files: one state object graph per file, under the save cipher, replaced so that no
// reader ever finds a torn file under a save file's name.
//
// A state file is the Encryptor's ciphertext of WriteGraph(state): no header of its own, so
// the cipher's padding and the graph reader's checks are the only integrity tests. Reading
// restores only classes of the game's registry (ZeltCardKeloGame::GameClasses()) and requires
// a KeloRootState (or a subclass, such as PastHistoryState) at the top.
//
// Replacing a file: the ciphertext goes to `path` + ".partial", is flushed to disk (fsync),
// renamed over `path`, and the folder is synced. A process killed at any moment therefore
// leaves under `path` either nothing new or the whole new file; at worst a stale ".partial"
// stays behind, which no reader looks at and the next write of `path` truncates.
//
// Thread: every function here does blocking file work and runs on the worker (RunOnWorker);
// none touches shared state. Not for concurrent writers of the same path.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "crypto/encryptor.h"
#include "game/kelo_root_state.h"

namespace ZeltUtility {

inline constexpr const char* kPartialFileSuffix = ".partial";
inline constexpr const char* kCorruptFileSuffix = ".corrupt";

// `path` with `suffix` appended to its file name ("data" + "_bkp" -> "data_bkp").
std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix);

// The state stored in `path`. Throws std::system_error naming the path when the file cannot be
// opened or read, ObscureEncryption::CipherError when it does not decrypt (another device's
// passphrase, truncation, damage), GraphError when the decrypted bytes are not a graph of
// registered classes topped by a KeloRootState. Returns a new tree the caller owns.
std::shared_ptr<ZeltCardKeloGame::KeloRootState> ReadStateFile(
    const std::filesystem::path& path, const ObscureEncryption::Encryptor& encryptor);

// Replaces `path` with the graph of `state` (and everything it owns) under `encryptor`, as
// described above; the file ends with mode 0600. A state that is a child in a larger tree (the
// "PastHistory" of the current state) is written as a detached copy, the root of its own
// graph: its parent and root links would otherwise drag the whole tree into the file, and the
// reader rightly refuses such a graph, in which the top object is owned by its own ancestor.
// Expects: the folder of `path` exists; the tree is not changed by another thread meanwhile. Throws
// std::system_error naming the path (or the cipher's or serialiser's error); `path` is then left as
// it was and the partial file removed.
void WriteStateFile(const std::filesystem::path& path, const ZeltCardKeloGame::KeloRootState& state,
                    const ObscureEncryption::Encryptor& encryptor);

// Moves an unreadable file out of the way to `path` + ".corrupt" (replacing an older one), so
// that support can still recover a save that failed only because of a changed key or a bug.
// A file that is already gone is no error. Never throws: a move that fails is logged as a
// warning and the file is removed instead (or, failing that too, stays where it is).
// Returns what became of the file, as the end of "State data ...": "has been moved to
// \"<path>.corrupt\"", "has been deleted", "could not be moved aside from \"<path>\"" or
// "was already gone".
std::string SetAsideUnreadableFile(const std::filesystem::path& path);

}  // namespace ZeltUtility
