// A save cut short by the death of the process, at a random moment, must always leave a state
// that the next start-up reads: the last complete save, or the one before it when the save in
// progress had not finished. Each trial forks a child that saves in a loop (a counter in the
// state tells the saves apart, and each finished save is reported through a pipe), kills it
// with SIGKILL after a random delay, then reads the folder as a start-up would. The trials
// share one folder, so each start also finds whatever the earlier kills left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "persistence/save_system.h"
#include "persistence/test_support.h"
#include "runtime/scheduler.h"
#include "runtime/test_support.h"

namespace ZeltUtility {
namespace {

namespace fs = std::filesystem;
using testing::Counter;
using testing::MakeStateTree;
using testing::SetCounter;
using testing::TempFolder;

constexpr const char* kKillDevice = "kill-test-device";
constexpr int kTrials = 100;
constexpr int kCharacters = 1500;          // about 3,000 nodes: a save takes a few milliseconds
constexpr int kMaxSavesPerChild = 100000;  // a child the parent failed to kill still ends

SaveSystemSettings Settings(const fs::path& folder) {
  return SaveSystemSettings{folder, std::string(kKillDevice)};
}

void Report(int fd, int value) {
  // A whole int per write on a pipe is atomic; the parent reads them back in order.
  if (::write(fd, &value, sizeof value) != sizeof value) ::_exit(3);
}

// The child: saves counter + 1, counter + 2, ... of its copy of `tree` until killed, reporting
// each finished save.
[[noreturn]] void SaveUntilKilled(const fs::path& folder,
                                  const std::shared_ptr<ZeltCardKeloGame::KeloRootState>& tree,
                                  int counter, int report) {
  Scheduler scheduler;
  SaveSystem save(Settings(folder));
  Report(report, counter);  // ready
  for (int i = 0; i < kMaxSavesPerChild; ++i) {
    SetCounter(*tree, ++counter);
    scheduler.RunUntilComplete(save.SaveGameState(tree, false, false));
    Report(report, counter);
  }
  ::_exit(0);
}

// The counter a start-up finds in `folder` (-1: no state), and what it printed.
std::pair<int, std::string> StartUp(const fs::path& folder) {
  Scheduler scheduler;  // its worker thread is joined before the next fork
  SaveSystem save(Settings(folder));
  ::testing::internal::CaptureStdout();
  const auto state = scheduler.RunUntilComplete(save.GetGameState(false));
  std::string printed = ::testing::internal::GetCapturedStdout();
  return {state ? Counter(*state) : -1, std::move(printed)};
}

double MeasureSaveMs(const fs::path& folder,
                     const std::shared_ptr<ZeltCardKeloGame::KeloRootState>& tree) {
  Scheduler scheduler;
  SaveSystem save(Settings(folder));
  const auto start = std::chrono::steady_clock::now();
  constexpr int kSaves = 3;
  for (int i = 0; i < kSaves; ++i)
    scheduler.RunUntilComplete(save.SaveGameState(tree, false, false));
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
             .count() /
         kSaves;
}

TEST(SaveSystemKill, AKilledSaveLeavesTheLastCompleteSaveOrTheOneBefore) {
  TempFolder folder;
  const auto tree = MakeStateTree(0, kCharacters);  // each child saves its forked copy
  const double saveMs = MeasureSaveMs(folder.Path(), tree);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed) + ", one save " + std::to_string(saveMs) + " ms");
  std::mt19937 random(seed);
  // Within the first three saves of a child: a uniform delay lands in each phase of a save
  // (rotation, write, rename) in proportion to its length. The measuring saves above leave a
  // state, so every start-up has one to find.
  std::uniform_real_distribution<double> delayMs(0.0, 3.0 * saveMs);

  int verified = 0;     // what the last start-up read
  int cutMidSave = 0;   // trials whose kill found the state file rotated away, new one unfinished
  int newestFound = 0;  // trials whose start-up found the save that was never reported
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(stdout);  // the child must not repeat buffered output
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveUntilKilled(folder.Path(), tree, verified, fds[1]);
    }
    ::close(fds[1]);

    int ready = -1;
    ASSERT_EQ(::read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
    ASSERT_EQ(ready, verified);
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    int lastComplete = ready;
    for (int value; ::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);) {
      lastComplete = value;
    }
    ::close(fds[0]);
    if (!fs::exists(folder / "data")) ++cutMidSave;

    const auto [found, printed] = StartUp(folder.Path());
    EXPECT_EQ(printed, "") << "no file is ever torn";
    ASSERT_TRUE(found == lastComplete || found == lastComplete + 1)
        << "found " << found << ", last complete save " << lastComplete;
    if (found == lastComplete + 1) ++newestFound;
    verified = found;
  }
  RecordProperty("cutMidSave", cutMidSave);
  RecordProperty("newestFound", newestFound);
  EXPECT_GE(cutMidSave, kTrials / 10) << "the kills must land inside saves, not only between them";
}

}  // namespace
}  // namespace ZeltUtility
