// Test support of kelo-tool play: temporary folders, sessions run in-process with scripted
// keys, and a look into the save files they leave.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "crypto/encryptor.h"
#include "crypto/key_material.h"
#include "game/history_state.h"
#include "game/kelo_root_state.h"
#include "persistence/state_file.h"
#include "play_session.h"

namespace KeloTool::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelo-play-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::size_t CountOf(const std::string& text, const std::string& fragment) {
  std::size_t count = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos;
       at = text.find(fragment, at + 1))
    ++count;
  return count;
}

// Where a session's transcript has the text of the last card drawn: from its last rule line.
inline std::string LastScreen(const std::string& transcript) {
  const std::size_t at = transcript.rfind("\n----------");
  return at == std::string::npos ? transcript : transcript.substr(at);
}

// A card screen of a transcript, from its rule line up to its first prompt; empty when there
// is none. The first screen, or the last (a screen is the last even when the panels of a
// reboot or game over follow it).
inline std::string CardScreen(const std::string& transcript, bool last) {
  const std::size_t at = last ? transcript.rfind("\n----------") : transcript.find("\n----------");
  if (at == std::string::npos) return "";
  const std::size_t end =
      std::min(transcript.find("\nAnswer (", at), transcript.find("\nRoll the die (", at));
  return transcript.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Sessions over one data folder and one preferences folder, as launches of the tool on one
// device.
class Launches {
 public:
  static constexpr const char* kDevice = "play-test-device";

  explicit Launches(std::vector<std::filesystem::path> roots) {
    options_.contentRoots = std::move(roots);
  }

  PlayOptions& Options() { return options_; }
  const std::filesystem::path& ConfigFolder() const { return config_.Path(); }

  // One launch with the scripted keys; returns its transcript and expects exit code 0.
  std::string Play(const std::string& keys, std::uint64_t seed = 1) {
    return Launch(keys, "", seed);
  }
  // One launch reading typed lines from `typed`.
  std::string PlayTyped(const std::string& typed, std::uint64_t seed = 1) {
    return Launch(std::nullopt, typed, seed);
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(data_ / name); }
  const std::filesystem::path& DataFolder() const { return data_.Path(); }

  // The state tree of a save file of the data folder.
  std::shared_ptr<ZeltCardKeloGame::KeloRootState> ReadSave(const std::string& name) const {
    ObscureEncryption::Encryptor encryptor(ObscureEncryption::SavePassphrase(kDevice));
    return ZeltUtility::ReadStateFile(data_ / name, encryptor);
  }
  // The matches counted in the past history of the state file.
  int TotalMatches() const {
    auto past = std::dynamic_pointer_cast<ZeltCardKeloGame::PastHistoryState>(
        ReadSave("data")->Get("PastHistory"));
    return past ? past->TotalMatches : -1;
  }

 private:
  std::string Launch(std::optional<std::string> keys, const std::string& typed,
                     std::uint64_t seed) {
    PlayOptions options = options_;
    options.dataDir = data_.Path();
    options.configDir = config_.Path();
    options.deviceId = kDevice;
    options.seed = seed;
    options.answers = std::move(keys);
    std::istringstream in(typed);
    std::ostringstream out;
    EXPECT_EQ(RunPlaySession(options, in, out), 0);
    return out.str();
  }

  PlayOptions options_;
  TempFolder data_, config_;
};

}  // namespace KeloTool::testing
