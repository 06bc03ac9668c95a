// SaveSystem: the game's state tree on disk between launches.
//
// Four files in the application data folder, each one state tree under the save cipher
// (see state_file.h):
//   "data"          the current state tree (a KeloRootState), written after every response
//   "data_bkp"      the previous content of "data"
//   "data_tmp"      the past history (a PastHistoryState) of a match that ended in a game over,
//                   carried to the next start-up, which merges it into the new state
//   "data_tmp_bkp"  the previous content of "data_tmp"
// The passphrase is SavePassphrase(device identifier), so files belong to one device.
//
// Saving rotates the current file into its backup (one rename that replaces the old backup)
// and then writes the new file through a partial file that is flushed and renamed into place.
// So whenever a save is cut short, even by a killed process, the name holds the last complete
// save, or it is missing and the backup holds it; the save before that is gone only once the
// new one is complete.
//
// Reading falls back from the file to its backup. A file that cannot be read is reported on
// the standard output, with the texts the game has always printed, and set aside as
// "<file>.corrupt" (not deleted) so that support can still recover it; the same path then
// holds nothing, so the next save does not rotate the damaged file over a good backup.
//
// A save that fails (a read-only or full disk, a folder in the way) never ends the game: it is
// logged as a warning and kept as LastSaveFailure() until a later save succeeds, so that every
// front-end can show the player a notice naming the folder and the reason; the files on disk
// stay the last good save (the state file, or its backup when the failure came after the
// rotation), and the next save tries again. A folder that can never hold the saves (a file in
// its place, a folder where a save file belongs) is a SaveFolderError at the first operation.
//
// Instances: the game uses the process-wide Shared() instance, whose folder and device
// identifier are the platform's; tests and tools construct their own with SaveSystemSettings.
// An instance captures its folder and builds its Encryptor at its first operation, on the
// calling thread, and keeps both for its lifetime.
//
// Thread: every operation is called on the thread of the current Scheduler and returns a lazily
// started Task; each file step (existence test, move, deletion, read, write) runs on the
// scheduler's worker, one after another, and the task resumes on the scheduler's thread. There
// is no lock: callers await each operation before starting the next, and do not change the
// state tree while a save of it runs. The instance must outlive its tasks.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "crypto/encryptor.h"
#include "game/kelo_root_state.h"
#include "runtime/task.h"

namespace ZeltUtility {

// A save folder that no save could ever use; what() says which path and why, in one line.
class SaveFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why the last save did not reach the disk.
struct SaveFailure {
  std::filesystem::path folder;  // the folder of the save files
  std::string reason;            // the error's message ("filesystem error: cannot rename: ...")
};

struct SaveSystemSettings {
  // The folder of the save files. Empty: ApplicationDataFolder(), resolved (and created) at the
  // first operation. Expects: an injected folder exists.
  std::filesystem::path dataFolder;
  // The device identifier that enters the passphrase. Unset: DeviceUniqueIdentifier(), read
  // at the first operation.
  std::optional<std::string> deviceId;
};

class SaveSystem {
 public:
  static constexpr const char* kStateFileName = "data";
  static constexpr const char* kPastFileName = "data_tmp";
  static constexpr const char* kBackupSuffix = "_bkp";

  explicit SaveSystem(SaveSystemSettings settings = {});
  SaveSystem(const SaveSystem&) = delete;
  SaveSystem& operator=(const SaveSystem&) = delete;

  // The game's instance, with the platform's folder and device identifier. Main thread.
  static SaveSystem& Shared();

  // The state tree of the state file (past = false) or of the past file (past = true), from
  // its backup when the file is missing or unreadable; nullptr when neither can be read.
  // Writes nothing; only sets unreadable files aside. A state read from the backup is not
  // written back until the next save. Fails (rethrown from co_await) only when an existence
  // test fails or the folder or device identifier cannot be had; read failures are reported
  // on the standard output and end in the fallback.
  Task<std::shared_ptr<ZeltCardKeloGame::KeloRootState>> GetGameState(bool past);

  // The past history left by a game over, or nullptr when there is no past file (its backup
  // alone is not a pending past history: it is what the last start-up already merged).
  // Never fails because of the files: a failure of the read itself is reported, the past file
  // is set aside and the result is nullptr.
  Task<std::shared_ptr<ZeltCardKeloGame::KeloRootState>> GetPastGameState();

  // Writes State to the state file (savePast = false) or the past file (savePast = true),
  // after rotating the existing file into its backup. A failure of the existence test, the
  // rotation or the write is logged as a warning with the error's message alone, kept as
  // LastSaveFailure(), and the task completes normally: the previous content is then still
  // the file (a failed rotation) or its backup (a failed write). A save that succeeds clears
  // LastSaveFailure(). With deletePastFile, the past file is deleted afterwards (its backup
  // is kept) — but only when the write succeeded, so the past history it carries is never
  // dropped before the state that absorbed it is on disk.
  // Expects: State is not null (std::invalid_argument otherwise). Fails when the deletion of
  // the past file fails, or with SaveFolderError (see the file comment). The task keeps State
  // alive.
  Task<void> SaveGameState(std::shared_ptr<ZeltCardKeloGame::KeloRootState> State, bool savePast,
                           bool deletePastFile);

  // Deletes the past file if it exists; the past backup stays. Fails when a step fails.
  Task<void> DeletePastFile();

  // Ends the saved game. savePast = true (game over): the current state is read (with the
  // backup fallback) and, when one is found, its "PastHistory" child is written as the past
  // file; then the state file and its backup are deleted. If that past write fails, the state
  // files are kept instead, since they are then the only copy of the past history.
  // savePast = false (restart): the past file, the state file and both backups are deleted.
  // Set-aside ".corrupt" files are left for support in both modes. A step that fails is
  // logged and kept as LastSaveFailure() like a failed save, and the later steps do not run;
  // success clears it.
  Task<void> DeleteGameState(bool savePast);

  // Why the last SaveGameState or DeleteGameState did not reach the disk; empty when it did
  // (and before the first). Main thread.
  const std::optional<SaveFailure>& LastSaveFailure() const { return lastSaveFailure_; }

  // How many SaveGameState and DeleteGameState tasks are under way (begun, not yet ended or
  // destroyed). A closing game waits for this to reach 0: a task destroyed between two of its
  // file steps leaves only the backup on disk. Main thread.
  int WritesInProgress() const { return writesInProgress_; }

  // The paths of the state file and the past file (backups: + kBackupSuffix). Resolves the
  // folder on first use; throws when the platform's folder cannot be had, or SaveFolderError
  // when it cannot hold the saves. Main thread.
  std::filesystem::path GetFilePath();
  std::filesystem::path GetPastFilePath();

 private:
  // Worker thread: the backup's tree, or nullptr when it is missing or unreadable.
  static std::shared_ptr<ZeltCardKeloGame::KeloRootState> GetGameStateFromBackup(
      const std::filesystem::path& bkpFilePath, const ObscureEncryption::Encryptor& encryptor, bool past);
  // Main thread: logs reason and keeps it as LastSaveFailure().
  void Failed(const std::string& reason);
  // The write of SaveGameState: true when the new file is complete on disk.
  Task<bool> WriteGameState(std::shared_ptr<ZeltCardKeloGame::KeloRootState> State, bool savePast);
  Task<void> DeleteIfExists(std::filesystem::path path);
  Task<void> DeleteBackupIfExists(std::filesystem::path path);
  // Main thread; builds the Encryptor on first use.
  std::shared_ptr<const ObscureEncryption::Encryptor> GetEncryptor();
  const std::filesystem::path& Folder();

  SaveSystemSettings settings_;
  std::optional<std::filesystem::path> folder_;
  std::shared_ptr<const ObscureEncryption::Encryptor> encryptor_;
  std::optional<SaveFailure> lastSaveFailure_;
  int writesInProgress_ = 0;
};

}  // namespace ZeltUtility
