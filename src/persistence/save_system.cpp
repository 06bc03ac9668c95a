#include "persistence/save_system.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "crypto/key_material.h"
#include "game/history_state.h"
#include "persistence/state_file.h"
#include "runtime/app_folders.h"
#include "runtime/device_id.h"
#include "runtime/log.h"
#include "runtime/run_on_worker.h"

namespace ZeltUtility {
namespace {

namespace fs = std::filesystem;
using ZeltCardKeloGame::KeloRootState;
using StatePtr = std::shared_ptr<KeloRootState>;

// The read-failure reports, on the standard output, in the form support has always read:
// {0} is the error's message, {1} what became of the file (SetAsideUnreadableFile).
constexpr std::string_view kStateFileError = "STATE FILE ERROR: {0}\nATTENTION: State data {1}!\n";
constexpr std::string_view kBackupStateFileError =
    "BACKUP STATE FILE ERROR: {0}\nATTENTION: State data {1}!\n";
constexpr std::string_view kPastStateFileError =
    "PAST STATE FILE ERROR: {0}\nATTENTION: Past state data {1}!\n";
constexpr std::string_view kBackupPastStateFileError =
    "BACKUP PAST STATE FILE ERROR: {0}\nATTENTION: Past state data {1}!\n";

// Any thread: one whole report per call, flushed at once so that it is not lost in a crash.
void Report(std::string_view text, std::string_view message, std::string_view outcome) {
  const std::string line = fmt::format(fmt::runtime(text), message, outcome);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// Worker thread: the tree in path; an unreadable file is set aside and reported with report.
StatePtr ReadOrSetAside(const fs::path& path, const ObscureEncryption::Encryptor& encryptor,
                        std::string_view report) {
  std::string failure;
  try {
    return ReadStateFile(path, encryptor);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  Report(report, failure, SetAsideUnreadableFile(path));
  return nullptr;
}

fs::path BackupPath(const fs::path& path) {
  return WithSuffix(path, SaveSystem::kBackupSuffix);
}

// Counts a write task while its frame lives: ends with the task, or with its destruction.
class WriteInProgress {
 public:
  explicit WriteInProgress(int& count) : count_(count) { ++count_; }
  ~WriteInProgress() { --count_; }
  WriteInProgress(const WriteInProgress&) = delete;
  WriteInProgress& operator=(const WriteInProgress&) = delete;

 private:
  int& count_;
};

}  // namespace

SaveSystem::SaveSystem(SaveSystemSettings settings) : settings_(std::move(settings)) {}

SaveSystem& SaveSystem::Shared() {
  static SaveSystem instance;
  return instance;
}

const fs::path& SaveSystem::Folder() {
  if (!folder_) {
    fs::path folder = settings_.dataFolder.empty() ? ApplicationDataFolder() : settings_.dataFolder;
    // What no later save could get past is refused now, at start-up, rather than at every answer.
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
      throw SaveFolderError("The save folder \"" + folder.string() + "\" is not a folder");
    for (const char* name : {kStateFileName, kPastFileName}) {
      for (const fs::path& file : {folder / name, BackupPath(folder / name)}) {
        if (fs::is_directory(file, error))
          throw SaveFolderError("\"" + file.string() +
                                "\" is a folder where a save file belongs: move it away to save the game");
      }
    }
    folder_ = std::move(folder);
  }
  return *folder_;
}

fs::path SaveSystem::GetFilePath() {
  return Folder() / kStateFileName;
}

fs::path SaveSystem::GetPastFilePath() {
  return Folder() / kPastFileName;
}

std::shared_ptr<const ObscureEncryption::Encryptor> SaveSystem::GetEncryptor() {
  if (!encryptor_) {
    const std::string deviceId =
        settings_.deviceId ? *settings_.deviceId : DeviceUniqueIdentifier();
    encryptor_ = std::make_shared<const ObscureEncryption::Encryptor>(
        ObscureEncryption::SavePassphrase(deviceId));
  }
  return encryptor_;
}

StatePtr SaveSystem::GetGameStateFromBackup(const fs::path& bkpFilePath,
                                            const ObscureEncryption::Encryptor& encryptor, bool past) {
  if (!fs::exists(bkpFilePath)) return nullptr;
  return ReadOrSetAside(bkpFilePath, encryptor, past ? kBackupPastStateFileError : kBackupStateFileError);
}

Task<StatePtr> SaveSystem::GetGameState(bool past) {
  const auto encryptor = GetEncryptor();
  const fs::path path = past ? GetPastFilePath() : GetFilePath();
  auto read = [path, encryptor, past]() -> StatePtr {
    if (fs::exists(path)) {
      if (StatePtr state = ReadOrSetAside(path, *encryptor, past ? kPastStateFileError : kStateFileError))
        return state;
    }
    return GetGameStateFromBackup(BackupPath(path), *encryptor, past);
  };
  co_return co_await RunOnWorker(read);
}

Task<StatePtr> SaveSystem::GetPastGameState() {
  const fs::path path = GetPastFilePath();
  auto exists = [path] { return fs::exists(path); };
  if (!co_await RunOnWorker(exists)) co_return nullptr;

  std::string failure;
  try {
    co_return co_await GetGameState(true);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  auto setAside = [path] { return SetAsideUnreadableFile(path); };
  Report(kPastStateFileError, failure, co_await RunOnWorker(setAside));
  co_return nullptr;
}

Task<bool> SaveSystem::WriteGameState(StatePtr State, bool savePast) {
  if (!State) throw std::invalid_argument("SaveGameState: no state to save");
  const fs::path path = savePast ? GetPastFilePath() : GetFilePath();
  const auto encryptor = GetEncryptor();

  std::string failure;
  try {
    auto exists = [path] { return fs::exists(path); };
    if (co_await RunOnWorker(exists)) {
      // rename(2) replaces the old backup in the same step, so no moment has neither copy.
      // When it fails, the file is left as it was: still the last good save.
      auto rotate = [path] { fs::rename(path, BackupPath(path)); };
      co_await RunOnWorker(rotate);
    }
    auto write = [path, State, encryptor] { WriteStateFile(path, *State, *encryptor); };
    co_await RunOnWorker(write);
    lastSaveFailure_.reset();
    co_return true;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  Failed(failure);
  co_return false;
}

void SaveSystem::Failed(const std::string& reason) {
  LogWarning(reason);
  lastSaveFailure_ = SaveFailure{Folder(), reason};
}

Task<void> SaveSystem::SaveGameState(StatePtr State, bool savePast, bool deletePastFile) {
  const WriteInProgress counted(writesInProgress_);
  const bool written = co_await WriteGameState(std::move(State), savePast);
  if (deletePastFile && written) co_await DeletePastFile();
}

Task<void> SaveSystem::DeleteIfExists(fs::path path) {
  auto exists = [path] { return fs::exists(path); };
  if (!co_await RunOnWorker(exists)) co_return;
  auto remove = [path] { fs::remove(path); };
  co_await RunOnWorker(remove);
}

Task<void> SaveSystem::DeletePastFile() {
  co_await DeleteIfExists(GetPastFilePath());
}

Task<void> SaveSystem::DeleteBackupIfExists(fs::path path) {
  co_await DeleteIfExists(BackupPath(path));
}

Task<void> SaveSystem::DeleteGameState(bool savePast) {
  const WriteInProgress counted(writesInProgress_);
  std::string failure;
  try {
    if (savePast) {
      const StatePtr state = co_await GetGameState(false);
      if (state) {
        // A tree without a past history has nothing to carry over; the match simply ends.
        StatePtr past = state->PastHistory();
        if (past && !co_await WriteGameState(std::move(past), true)) co_return;
      }
    } else {
      co_await DeleteIfExists(GetPastFilePath());
      co_await DeleteBackupIfExists(GetPastFilePath());
    }
    co_await DeleteIfExists(GetFilePath());
    co_await DeleteBackupIfExists(GetFilePath());
    lastSaveFailure_.reset();
    co_return;
  } catch (const std::filesystem::filesystem_error& error) {
    failure = error.what();
  }
  Failed(failure);
}

}  // namespace ZeltUtility
