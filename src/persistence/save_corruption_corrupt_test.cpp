// The corrupt-file matrix: a launch (GameCore::InitGameCore) with one of the files it reads
// damaged, for each of the four save files and the configuration asset, and each kind of
// damage. Whatever the bytes, the launch never crashes, and it ends as stated for the file:
//   "data"          unreadable, its backup good      -> the backup's state
//   "data_bkp"      unreadable, no "data"            -> a fresh state
//   "data_tmp"      unreadable, its backup good      -> the saved state, with the past backup's
//                                                       history merged in
//   "data_tmp_bkp"  unreadable, "data_tmp" unreadable -> the saved state with its own history
//   configuration asset unreadable                   -> InitGameCore fails; the saves are untouched
// A damaged save file is set aside as "<file>.corrupt" holding exactly the damaged bytes.
//
// The damages are those that no cipher without a checksum can miss: bit flips in the first
// block (the graph header), in the padding and in the last block, truncation at every 16-byte
// boundary, random bytes, an empty file, and a file made for another device (for the asset,
// under other key material). A flip inside a middle block is left out on purpose: it garbles
// one block of the plaintext, which the reader catches only when that block breaks the graph.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "crypto/key_material.h"
#include "game/history_state.h"
#include "game/kelo_root_state.h"
#include "persistence/async_json_file_reader.h"
#include "persistence/configuration_export.h"
#include "persistence/game_core.h"
#include "persistence/save_system.h"
#include "persistence/test_support.h"
#include "runtime/scheduler.h"
#include "runtime/test_support.h"

namespace ZeltUtility {
namespace {

namespace fs = std::filesystem;
using testing::Counter;
using testing::MakeStateTree;
using testing::PastCounter;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

constexpr const char* kCorruptConfig = R"({
  "Default": {"Namespace": "ZeltCardKeloGame", "StateClass": "KeloGame", "RootState": {"Class": "KeloRoot"}},
  "States": [{"StateID": "History", "Class": "History", "Parameters": {"Year": 2040}},
             {"StateID": "PastHistory", "Class": "PastHistory"}]
})";
constexpr const char* kCorruptDevice = "device-1";
constexpr const char* kAsset = "conf.txt";

// The counters of the valid files (see MakeStateTree): the state file's tree and its
// backup's, the past file's history and its backup's. A fresh state counts 0.
constexpr int kState = 7, kStateBackup = 5, kPast = 3, kPastBackup = 2, kFresh = 0;

// Valid bytes of every file, made once by the code under test itself.
struct ValidFiles {
  std::string data, dataBkp, dataTmp, dataTmpBkp, asset;
  std::string otherDevice;       // the state file's tree, saved on another device
  std::string otherDevicePast;   // the past file's history, saved on another device
  std::string otherKeyAsset;     // the asset under other key material

  ValidFiles() {
    Scheduler scheduler;
    auto saveOn = [&](const std::string& device, const TempFolder& folder) {
      SaveSystem saves{SaveSystemSettings{folder.Path(), device}};
      scheduler.RunUntilComplete(saves.SaveGameState(MakeStateTree(kStateBackup, 2), false, false));
      scheduler.RunUntilComplete(saves.SaveGameState(MakeStateTree(kState, 2), false, false));
      scheduler.RunUntilComplete(saves.SaveGameState(MakeStateTree(kPastBackup, 2)->PastHistory(), true, false));
      scheduler.RunUntilComplete(saves.SaveGameState(MakeStateTree(kPast, 2)->PastHistory(), true, false));
    };
    TempFolder here, there;
    saveOn(kCorruptDevice, here);
    saveOn("device-2", there);
    data = ReadText(here / "data");
    dataBkp = ReadText(here / "data_bkp");
    dataTmp = ReadText(here / "data_tmp");
    dataTmpBkp = ReadText(here / "data_tmp_bkp");
    otherDevice = ReadText(there / "data");
    otherDevicePast = ReadText(there / "data_tmp");
    asset = BuildConfigurationAsset(Json::parse(kCorruptConfig), ObscureEncryption::kDefaultKeyMaterial);
    otherKeyAsset = BuildConfigurationAsset(Json::parse(kCorruptConfig), "another material");
  }
};

const ValidFiles& Valid() {
  static const ValidFiles files;
  return files;
}

// What a launch ends in.
struct Expected {
  bool starts = true;
  int state = 0;  // Counter of the state played on
  int past = 0;   // PastCounter of its "PastHistory"
  const char* message = nullptr;  // printed on the standard output, when a save is unreadable
};

// One file under test: the folder around it, and what the launch must end in.
struct Subject {
  const char* file;
  std::function<const std::string&(const ValidFiles&)> valid;
  // The other files of the folder (name, bytes); the damaged file is added to them.
  std::function<std::vector<std::pair<std::string, std::string>>(const ValidFiles&)> others;
  Expected expected;
};

const std::vector<Subject>& Subjects() {
  static const std::vector<Subject> subjects = {
      {"data", [](const ValidFiles& v) -> const std::string& { return v.data; },
       [](const ValidFiles& v) { return std::vector<std::pair<std::string, std::string>>{{"data_bkp", v.dataBkp}}; },
       {true, kStateBackup, kStateBackup, "STATE FILE ERROR: "}},
      {"data_bkp", [](const ValidFiles& v) -> const std::string& { return v.dataBkp; },
       [](const ValidFiles&) { return std::vector<std::pair<std::string, std::string>>{}; },
       {true, kFresh, kFresh, "BACKUP STATE FILE ERROR: "}},
      {"data_tmp", [](const ValidFiles& v) -> const std::string& { return v.dataTmp; },
       [](const ValidFiles& v) {
         return std::vector<std::pair<std::string, std::string>>{{"data", v.data}, {"data_tmp_bkp", v.dataTmpBkp}};
       },
       {true, kState, kPastBackup, "PAST STATE FILE ERROR: "}},
      {"data_tmp_bkp", [](const ValidFiles& v) -> const std::string& { return v.dataTmpBkp; },
       [](const ValidFiles& v) {
         return std::vector<std::pair<std::string, std::string>>{{"data", v.data}, {"data_tmp", ""}};
       },
       {true, kState, kState, "BACKUP PAST STATE FILE ERROR: "}},
      {kAsset, [](const ValidFiles& v) -> const std::string& { return v.asset; },
       [](const ValidFiles& v) {
         return std::vector<std::pair<std::string, std::string>>{{"data", v.data}, {"data_bkp", v.dataBkp}};
       },
       {false, 0, 0, nullptr}},
  };
  return subjects;
}

std::string FlipBit(std::string bytes, size_t at, int bit) {
  bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
  return bytes;
}

std::string RandomBytes(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A kind of damage: the damaged versions of a valid file (several for truncation).
struct CorruptDamage {
  const char* name;
  std::function<std::vector<std::string>(const Subject&, const ValidFiles&)> make;
};

const std::vector<CorruptDamage>& CorruptDamages() {
  static const std::vector<CorruptDamage> damages = {
      {"bit_flip_in_the_header",
       [](const Subject& s, const ValidFiles& v) { return std::vector{FlipBit(s.valid(v), 3, 0)}; }},
      {"bit_flip_in_the_padding",  // the second-to-last block's last byte: the pad length
       [](const Subject& s, const ValidFiles& v) {
         const std::string& valid = s.valid(v);
         return std::vector{FlipBit(valid, valid.size() - 17, 2)};
       }},
      {"bit_flip_in_the_last_block",
       [](const Subject& s, const ValidFiles& v) {
         const std::string& valid = s.valid(v);
         return std::vector{FlipBit(valid, valid.size() - 1, 7)};
       }},
      {"truncated_at_every_16_byte_boundary",
       [](const Subject& s, const ValidFiles& v) {
         const std::string& valid = s.valid(v);
         std::vector<std::string> cuts;
         for (size_t size = 16; size < valid.size(); size += 16) cuts.push_back(valid.substr(0, size));
         return cuts;
       }},
      {"random_bytes",
       [](const Subject&, const ValidFiles&) { return std::vector{RandomBytes(4096), RandomBytes(1001)}; }},
      {"empty", [](const Subject&, const ValidFiles&) { return std::vector{std::string()}; }},
      {"from_another_device",
       [](const Subject& s, const ValidFiles& v) {
         const std::string file = s.file;
         if (file == kAsset) return std::vector{v.otherKeyAsset};
         return std::vector{file.starts_with("data_tmp") ? v.otherDevicePast : v.otherDevice};
       }},
  };
  return damages;
}

// A launch on a content folder holding the asset and a data folder holding the saves.
struct DamagedStart {
  TempFolder content, data;
  Scheduler scheduler;
  SaveSystem saves{SaveSystemSettings{data.Path(), std::string(kCorruptDevice)}};

  explicit DamagedStart(const std::vector<std::pair<std::string, std::string>>& files) {
    WriteText(content / "assets.json", R"({"labels": {"KeloConfig": "conf.txt"}})");
    WriteText(content / kAsset, Valid().asset);
    for (const auto& [name, bytes] : files) WriteText((name == kAsset ? content : data) / name, bytes);
    AsyncJsonFileReader::SetCatalogue(std::make_shared<AssetCatalogue>(std::vector{content.Path()}));
  }
  ~DamagedStart() { AsyncJsonFileReader::SetCatalogue(nullptr); }
};

class CorruptLaunch : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(CorruptLaunch, StartsFromWhatIsLeftAndNeverCrashes) {
  const Subject& subject = Subjects()[std::get<0>(GetParam())];
  const CorruptDamage& damage = CorruptDamages()[std::get<1>(GetParam())];
  const Expected& expected = subject.expected;
  const std::string file = subject.file;

  for (const std::string& bytes : damage.make(subject, Valid())) {
    SCOPED_TRACE(file + ", " + std::to_string(bytes.size()) + " bytes");
    auto files = subject.others(Valid());
    files.emplace_back(file, bytes);
    DamagedStart launch(files);
    auto core = std::make_shared<GameCore>(launch.saves);

    ::testing::internal::CaptureStdout();
    if (!expected.starts) {
      try {
        launch.scheduler.RunUntilComplete(core->InitGameCore());
        ADD_FAILURE() << "started";
      } catch (const std::exception& error) {
        // Whatever is wrong inside, the message names the file to replace.
        EXPECT_EQ(std::string(error.what()).rfind((launch.content / kAsset).string() + ": ", 0), 0u) << error.what();
      }
      ::testing::internal::GetCapturedStdout();
      EXPECT_FALSE(core->CoreInitialized());
      for (const auto& [name, content] : subject.others(Valid()))
        EXPECT_EQ(ReadText(launch.data / name), content) << name << " is kept as it was";
      continue;
    }
    launch.scheduler.RunUntilComplete(core->InitGameCore());
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(core->CoreInitialized());
    ASSERT_NE(core->GameState(), nullptr);
    EXPECT_EQ(Counter(*core->GameState()), expected.state);
    EXPECT_EQ(core->ResumedSavedState(), expected.state != kFresh) << "decided from what was read";
    EXPECT_EQ(PastCounter(core->GameState()->PastHistory()), expected.past);
    EXPECT_NE(("\n" + printed).find("\n" + std::string(expected.message)), std::string::npos) << printed;
    EXPECT_NE(printed.find("data has been moved to \"" + (launch.data / (file + ".corrupt")).string() + "\"!\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("deleted"), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(launch.data / file)) << "the damaged file no longer stands under its name";
    ASSERT_TRUE(fs::exists(launch.data / (file + ".corrupt")));
    EXPECT_EQ(ReadText(launch.data / (file + ".corrupt")), bytes) << "set aside as it was, for support";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFileEveryDamage, CorruptLaunch,
    ::testing::Combine(::testing::Range<size_t>(0, Subjects().size()), ::testing::Range<size_t>(0, CorruptDamages().size())),
    [](const ::testing::TestParamInfo<CorruptLaunch::ParamType>& param) {
      std::string file = Subjects()[std::get<0>(param.param)].file;
      for (char& c : file) {
        if (c == '.') c = '_';
      }
      return file + "_" + CorruptDamages()[std::get<1>(param.param)].name;
    });

}  // namespace
}  // namespace ZeltUtility
