#include "persistence/save_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "crypto/key_material.h"
#include "game/history_state.h"
#include "game/log_state.h"
#include "persistence/state_file.h"
#include "persistence/test_support.h"
#include "reflect/graph_io.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "runtime/test_support.h"

namespace ZeltUtility {
namespace {

namespace fs = std::filesystem;
using testing::Counter;
using testing::Describe;
using testing::FileNames;
using testing::MakeStateTree;
using testing::PastCounter;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;
using ZeltCardKeloGame::KeloRootState;
using ZeltCardKeloGame::PastHistoryState;
using Names = std::vector<std::string>;

constexpr const char* kDevice = "5f1c0ffee0ddba11";

// The second line of a read report: what became of the unreadable file.
std::string Attention(const fs::path& file, bool past = false) {
  return std::string("\nATTENTION: ") + (past ? "Past state" : "State") + " data has been moved to \"" +
         file.string() + ".corrupt\"!\n";
}

// A save folder, its save system and the scheduler that drives it, frame by frame.
class SaveFiles : public ::testing::Test {
 protected:
  template <typename T>
  T Run(Task<T> task) {
    return scheduler.RunUntilComplete(std::move(task));
  }
  void Save(int counter, bool deletePastFile = false) {
    Run(save.SaveGameState(MakeStateTree(counter), false, deletePastFile));
  }
  // The past file as a game over writes it: the "PastHistory" child of a state tree.
  void SavePast(int counter) {
    Run(save.SaveGameState(MakeStateTree(counter)->PastHistory(), true, false));
  }
  std::shared_ptr<KeloRootState> Read(bool past = false) { return Run(save.GetGameState(past)); }

  fs::path At(const std::string& name) const { return folder / name; }
  // The tree in one file, read directly with this device's cipher.
  std::shared_ptr<KeloRootState> File(const std::string& name) const {
    return ReadStateFile(At(name),
                         ObscureEncryption::Encryptor(ObscureEncryption::SavePassphrase(kDevice)));
  }
  int CounterOf(const std::string& name) const { return Counter(*File(name)); }
  int PastCounterOf(const std::string& name) const { return PastCounter(File(name)); }

  TempFolder folder;
  Scheduler scheduler;
  SaveSystem save{SaveSystemSettings{folder.Path(), kDevice}};
};

TEST_F(SaveFiles, FirstLaunchFindsNothingAndWritesNothing) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Read(), nullptr);
  EXPECT_EQ(Read(true), nullptr);
  EXPECT_EQ(Run(save.GetPastGameState()), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(FileNames(folder.Path()), Names{});
}

TEST_F(SaveFiles, EachSaveMovesThePreviousOneIntoTheBackup) {
  Save(1);
  EXPECT_EQ(FileNames(folder.Path()), Names{"data"});
  EXPECT_EQ(CounterOf("data"), 1);

  Save(2);
  EXPECT_EQ(FileNames(folder.Path()), (Names{"data", "data_bkp"}));
  EXPECT_EQ(CounterOf("data"), 2);
  EXPECT_EQ(CounterOf("data_bkp"), 1);

  Save(3);
  EXPECT_EQ(FileNames(folder.Path()), (Names{"data", "data_bkp"})) << "no partial file is left";
  EXPECT_EQ(CounterOf("data"), 3);
  EXPECT_EQ(CounterOf("data_bkp"), 2);
  EXPECT_EQ(testing::Mode(At("data")), 0600u);
  EXPECT_EQ(Counter(*Read()), 3);
}

TEST_F(SaveFiles, TheWholeTreeComesBackWithItsClasses) {
  const auto tree = MakeStateTree(17, 300);
  Run(save.SaveGameState(tree, false, false));
  const auto back = Read();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Describe(*back), Describe(*tree));
  EXPECT_EQ(back->DeepCount(), tree->DeepCount());
  ASSERT_NE(back->History(), nullptr);
  EXPECT_EQ(back->History()->Round, 17);

  // The past file holds the past history alone, as the root of its own tree.
  Run(save.SaveGameState(tree->PastHistory(), true, false));
  const auto past = Run(save.GetPastGameState());
  ASSERT_NE(std::dynamic_pointer_cast<PastHistoryState>(past), nullptr);
  EXPECT_EQ(Describe(*past), Describe(*tree->PastHistory()));
  EXPECT_LT(fs::file_size(At("data_tmp")) * 10, fs::file_size(At("data")))
      << "the past file does not carry the tree around its past history";
}

TEST_F(SaveFiles, AMissingStateFileIsRestoredFromTheBackupAndRewrittenOnlyByTheNextSave) {
  Save(1);
  Save(2);
  fs::remove(At("data"));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Counter(*Read()), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "a missing file is no error";
  EXPECT_EQ(FileNames(folder.Path()), Names{"data_bkp"});

  Save(3);
  EXPECT_EQ(CounterOf("data"), 3);
  EXPECT_EQ(CounterOf("data_bkp"), 1) << "nothing to rotate: the backup is kept";
}

// Bytes that are not a readable state file of this device, made from a valid one.
struct Damage {
  const char* name;
  std::function<std::string(const std::string& valid)> make;
};

std::string Encrypted(const std::string& plain, const std::string& deviceId) {
  const ObscureEncryption::Encryptor encryptor(ObscureEncryption::SavePassphrase(deviceId));
  std::ostringstream out;
  auto stream = encryptor.EncryptionStream(out);
  stream << plain;
  stream.Close();
  return out.str();
}

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"random bytes",
       [](const std::string&) {
         std::mt19937 random(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         return bytes;
       }},
      {"cut by a block",
       [](const std::string& valid) { return valid.substr(0, valid.size() - 16); }},
      {"cut inside a block",
       [](const std::string& valid) { return valid.substr(0, valid.size() - 7); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"another device",
       [](const std::string&) {
         return Encrypted(WriteGraph(*MakeStateTree(9)), "another-device");
       }},
      {"a graph that is not a state tree",
       [](const std::string&) {
         return Encrypted(WriteGraph(ZeltCardKeloGame::LogState("Log")), kDevice);
       }},
  };
  return damages;
}

// What the read of `file` fails with, as the report quotes it.
std::string ReadError(const fs::path& file) {
  try {
    ReadStateFile(file, ObscureEncryption::Encryptor(ObscureEncryption::SavePassphrase(kDevice)));
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(read succeeded)";
}

TEST_F(SaveFiles, AnUnreadableStateFileIsReportedSetAsideAndTheBackupUsed) {
  Save(1);
  Save(2);
  const std::string valid = ReadText(At("data"));
  const std::string good = ReadText(At("data_bkp"));
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    const std::string bytes = damage.make(valid);
    WriteText(At("data"), bytes);
    WriteText(At("data_bkp"), good);
    WriteText(At("data.corrupt"), "an older unreadable file");
    const std::string error = ReadError(At("data"));

    ::testing::internal::CaptureStdout();
    const auto state = Read();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "STATE FILE ERROR: " + error + Attention(At("data")));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(Counter(*state), 1);
    EXPECT_EQ(FileNames(folder.Path()), (Names{"data.corrupt", "data_bkp"}));
    EXPECT_EQ(ReadText(At("data.corrupt")), bytes) << "kept for support, replacing the older one";
  }

  // With the damaged file out of the way, the next save keeps the good backup.
  Save(3);
  EXPECT_EQ(CounterOf("data"), 3);
  EXPECT_EQ(CounterOf("data_bkp"), 1);
}

TEST_F(SaveFiles, WhenBothFilesAreUnreadableBothAreReportedAndNothingIsRead) {
  Save(1);
  const std::string valid = ReadText(At("data"));
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    const std::string bytes = damage.make(valid);
    WriteText(At("data"), bytes);
    WriteText(At("data_bkp"), bytes);
    const std::string error = ReadError(At("data"));

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Read(), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "STATE FILE ERROR: " + error + Attention(At("data")) + "BACKUP STATE FILE ERROR: " + error +
                  Attention(At("data_bkp")));
    EXPECT_EQ(FileNames(folder.Path()), (Names{"data.corrupt", "data_bkp.corrupt"}));
    EXPECT_EQ(ReadText(At("data_bkp.corrupt")), bytes);
  }
}

TEST_F(SaveFiles, AnUnreadablePastFileFallsBackToThePastBackup) {
  SavePast(4);
  SavePast(5);
  WriteText(At("data_tmp"), "not a save");
  const std::string error = ReadError(At("data_tmp"));
  ::testing::internal::CaptureStdout();
  const auto past = Run(save.GetPastGameState());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "PAST STATE FILE ERROR: " + error + Attention(At("data_tmp"), true));
  EXPECT_EQ(PastCounter(past), 4);
  EXPECT_EQ(FileNames(folder.Path()), (Names{"data_tmp.corrupt", "data_tmp_bkp"}));
}

TEST_F(SaveFiles, APastReadThatFailsIsReportedAndYieldsNothing) {
  WriteText(At("data_tmp"), "not a save");
  // A backup that cannot even be tested for existence makes the read itself fail.
  fs::create_symlink("data_tmp_bkp", At("data_tmp_bkp"));
  const std::string error = ReadError(At("data_tmp"));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run(save.GetPastGameState()), nullptr);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string first = "PAST STATE FILE ERROR: " + error + Attention(At("data_tmp"), true);
  EXPECT_EQ(out.substr(0, first.size()), first);
  // The read of the backup itself failed after the file was set aside: nothing left to move.
  EXPECT_TRUE(out.find("PAST STATE FILE ERROR: ", first.size()) != std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("\nATTENTION: Past state data was already gone!\n")) << out;
  EXPECT_FALSE(fs::exists(At("data_tmp")));
  EXPECT_TRUE(fs::exists(At("data_tmp.corrupt")));
}

TEST_F(SaveFiles, AFailedWriteIsAWarningAndLeavesThePreviousSaveReadable) {
  Save(1);
  Save(2);
  fs::create_directory(At("data.partial"));  // the new content cannot be created
  LogCapture log;
  Save(3);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "cannot create the new content of \"" + At("data").string() + "\""),
            1u);
  EXPECT_EQ(log.Entries().size(), 1u);

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Counter(*Read()), 2) << "the rotated backup";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "no torn file is left to fail";

  fs::remove(At("data.partial"));
  Save(4);
  EXPECT_EQ(CounterOf("data"), 4);
  EXPECT_EQ(CounterOf("data_bkp"), 2);
}

TEST_F(SaveFiles, StartUpMergeDeletesThePastFileOnlyOnceTheStateIsWritten) {
  SavePast(7);
  SavePast(8);
  Save(1, true);
  EXPECT_EQ(FileNames(folder.Path()), (Names{"data", "data_tmp_bkp"}));
  EXPECT_EQ(PastCounterOf("data_tmp_bkp"), 7) << "DeletePastFile keeps the past backup";
  EXPECT_EQ(Run(save.GetPastGameState()), nullptr) << "a past backup alone is no pending past";

  SavePast(9);
  fs::create_directory(At("data.partial"));
  LogCapture log;
  Save(2, true);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(PastCounterOf("data_tmp"), 9)
      << "the past history is not dropped with the merge unwritten";
}

TEST_F(SaveFiles, DeletePastFileKeepsThePastBackup) {
  SavePast(1);
  SavePast(2);
  Run(save.DeletePastFile());
  EXPECT_EQ(FileNames(folder.Path()), Names{"data_tmp_bkp"});
  Run(save.DeletePastFile());  // nothing left to delete is no error
  EXPECT_EQ(PastCounterOf("data_tmp_bkp"), 1);
}

TEST_F(SaveFiles, RestartDeletesEverySaveFile) {
  Save(1);
  Save(2);
  SavePast(3);
  SavePast(4);
  WriteText(At("data.corrupt"), "kept for support");
  Run(save.DeleteGameState(false));
  EXPECT_EQ(FileNames(folder.Path()), Names{"data.corrupt"});
  Run(save.DeleteGameState(false));
  EXPECT_EQ(FileNames(folder.Path()), Names{"data.corrupt"});
}

TEST_F(SaveFiles, GameOverKeepsOnlyThePastHistoryOfTheLastState) {
  SavePast(2);  // left by an earlier game over
  Save(4);
  Save(5);
  Run(save.DeleteGameState(true));
  EXPECT_EQ(FileNames(folder.Path()), (Names{"data_tmp", "data_tmp_bkp"}));
  const auto past = Run(save.GetPastGameState());
  ASSERT_EQ(PastCounter(past), 5);
  EXPECT_EQ(Describe(*past), Describe(*MakeStateTree(5)->PastHistory()));
  EXPECT_EQ(PastCounterOf("data_tmp_bkp"), 2);
}

TEST_F(SaveFiles, GameOverWithoutAStateLeavesAnEarlierPastFileAsItWas) {
  SavePast(2);
  const std::string before = ReadText(At("data_tmp"));
  Run(save.DeleteGameState(true));
  EXPECT_EQ(FileNames(folder.Path()), Names{"data_tmp"});
  EXPECT_EQ(ReadText(At("data_tmp")), before);
}

TEST_F(SaveFiles, GameOverKeepsTheStateWhenThePastHistoryCannotBeWritten) {
  Save(4);
  Save(5);
  fs::create_directory(At("data_tmp.partial"));
  LogCapture log;
  Run(save.DeleteGameState(true));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(FileNames(folder.Path()), (Names{"data", "data_bkp", "data_tmp.partial"}));
  EXPECT_EQ(Counter(*Read()), 5) << "the state, with its past history, is still there";
}

// A save that cannot reach the disk never ends the game: it is kept for the front-end's notice,
// the files stay the last good save, and the next save tries again. (The tests run as root,
// which no read-only folder stops: a folder in the way of the rotation or of the new content
// stands for a read-only or full disk.)
TEST_F(SaveFiles, AFailedSaveIsKeptForTheNoticeAndTriedAgainAtTheNextSave) {
  Save(1);
  EXPECT_FALSE(save.LastSaveFailure());
  fs::create_directories(At("data_bkp") / "in the way");  // the rotation cannot replace it
  LogCapture log;
  Save(2);
  ASSERT_TRUE(save.LastSaveFailure());
  EXPECT_EQ(save.LastSaveFailure()->folder, folder.Path());
  EXPECT_NE(save.LastSaveFailure()->reason.find("cannot rename"), std::string::npos) << save.LastSaveFailure()->reason;
  EXPECT_EQ(log.Count(LogLevel::Warning, "cannot rename"), 1u);
  EXPECT_EQ(CounterOf("data"), 1) << "the last good save stays";

  fs::remove_all(At("data_bkp"));
  fs::create_directory(At("data.partial"));  // now the new content cannot be written
  Save(3);
  ASSERT_TRUE(save.LastSaveFailure());
  EXPECT_NE(save.LastSaveFailure()->reason.find("cannot create the new content"), std::string::npos);
  EXPECT_EQ(CounterOf("data_bkp"), 1) << "the last good save, rotated";

  fs::remove(At("data.partial"));
  Save(4);
  EXPECT_FALSE(save.LastSaveFailure()) << "a save that succeeds clears the failure";
  EXPECT_EQ(CounterOf("data"), 4);

  // A game over whose past history cannot be written is kept the same way.
  fs::create_directories(At("data_tmp.partial"));
  Run(save.DeleteGameState(true));
  ASSERT_TRUE(save.LastSaveFailure());
  EXPECT_EQ(CounterOf("data"), 4);
}

// What no save could get past is refused at the first operation, in one line naming the path.
TEST(SaveFolder, AFolderThatCanNeverHoldTheSavesIsAnErrorAtTheStart) {
  TempFolder temp;
  Scheduler scheduler;
  WriteText(temp / "a file", "x");
  fs::create_directories(temp / "blocked" / "data_bkp" / "something");
  const std::pair<fs::path, std::string> cases[] = {
      {temp / "a file", "The save folder \"" + (temp / "a file").string() + "\" is not a folder"},
      {temp / "blocked", "\"" + (temp / "blocked" / "data_bkp").string() + "\" is a folder where a save file belongs"},
  };
  for (const auto& [path, message] : cases) {
    SaveSystem saves{SaveSystemSettings{path, kDevice}};
    try {
      scheduler.RunUntilComplete(saves.GetGameState(false));
      ADD_FAILURE() << path << " accepted";
    } catch (const SaveFolderError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
    }
  }
}

TEST_F(SaveFiles, ANullStateIsRefusedBeforeAnyFileIsTouched) {
  Save(1);
  EXPECT_THROW(Run(save.SaveGameState(nullptr, false, false)), std::invalid_argument);
  EXPECT_EQ(FileNames(folder.Path()), Names{"data"});
}

}  // namespace
}  // namespace ZeltUtility
