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

// The read-failure reports, on the standard output. Support reads these texts; they still say
// "deleted" although the file is now set aside.
constexpr std::string_view kStateFileError =
    "STATE FILE ERROR: {0}\nATTENTION: State data has been deleted!\n";
constexpr std::string_view kBackupStateFileError =
    "BACKUP STATE FILE ERROR: {0}\nATTENTION: State data has been deleted!\n";
constexpr std::string_view kPastStateFileError =
    "PAST STATE FILE ERROR: {0}\nATTENTION: Past state data has been deleted!\n";

// Any thread: one whole report per call, flushed at once so that it is not lost in a crash.
void Report(std::string_view text, std::string_view message) {
  const std::string line = fmt::format(fmt::runtime(text), message);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

fs::path BackupPath(const fs::path& path) {
  return WithSuffix(path, SaveSystem::kBackupSuffix);
}

}  // namespace

SaveSystem::SaveSystem(SaveSystemSettings settings) : settings_(std::move(settings)) {}

SaveSystem& SaveSystem::Shared() {
  static SaveSystem instance;
  return instance;
}

const fs::path& SaveSystem::Folder() {
  if (!folder_) {
    folder_ = settings_.dataFolder.empty() ? ApplicationDataFolder() : settings_.dataFolder;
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
                                            const ObscureEncryption::Encryptor& encryptor) {
  if (!fs::exists(bkpFilePath)) return nullptr;
  try {
    return ReadStateFile(bkpFilePath, encryptor);
  } catch (const std::exception& error) {
    Report(kBackupStateFileError, error.what());
  }
  SetAsideUnreadableFile(bkpFilePath);
  return nullptr;
}

Task<StatePtr> SaveSystem::GetGameState(bool past) {
  const auto encryptor = GetEncryptor();
  const fs::path path = past ? GetPastFilePath() : GetFilePath();
  auto read = [path, encryptor]() -> StatePtr {
    if (!fs::exists(path)) return GetGameStateFromBackup(BackupPath(path), *encryptor);
    try {
      return ReadStateFile(path, *encryptor);
    } catch (const std::exception& error) {
      Report(kStateFileError, error.what());
    }
    SetAsideUnreadableFile(path);
    return GetGameStateFromBackup(BackupPath(path), *encryptor);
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
  Report(kPastStateFileError, failure);
  auto setAside = [path] { SetAsideUnreadableFile(path); };
  co_await RunOnWorker(setAside);
  co_return nullptr;
}

Task<bool> SaveSystem::WriteGameState(StatePtr State, bool savePast) {
  if (!State) throw std::invalid_argument("SaveGameState: no state to save");
  const fs::path path = savePast ? GetPastFilePath() : GetFilePath();
  const auto encryptor = GetEncryptor();

  auto exists = [path] { return fs::exists(path); };
  if (co_await RunOnWorker(exists)) {
    // rename(2) replaces the old backup in the same step, so no moment has neither copy.
    auto rotate = [path] { fs::rename(path, BackupPath(path)); };
    co_await RunOnWorker(rotate);
  }

  std::string failure;
  try {
    auto write = [path, State, encryptor] { WriteStateFile(path, *State, *encryptor); };
    co_await RunOnWorker(write);
    co_return true;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  LogWarning(failure);
  co_return false;
}

Task<void> SaveSystem::SaveGameState(StatePtr State, bool savePast, bool deletePastFile) {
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
}

}  // namespace ZeltUtility
