// The content watcher on real files in a temporary folder, driven by its own clock: a change is
// handed on once, after the files have been quiet; an editor's several writes are one change;
// added and removed files count; the worker thread delivers a change on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/test_support.h"
#include "watch_stamps.h"

namespace {

namespace fs = std::filesystem;
using KeloApp::ContentWatcher;

void WriteWatched(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A file rewritten within the file system's timestamp granularity may keep its stamp when its
// size is the same; editors' saves are told apart here by moving the time on explicitly.
void Touch(const fs::path& file, int secondsLater) {
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(secondsLater));
}

class ContentWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteWatched(root() / "i18n" / "en.json", R"({"a": "one"})");
    WriteWatched(root() / "config" / "base.json", "{}");
    WriteWatched(root() / "scenes" / "art" / "face.svg", "<svg/>");
  }
  fs::path root() const { return folder_.root(); }
  std::vector<fs::path> roots() const {
    return {root() / "i18n", root() / "config" / "base.json", root() / "scenes"};
  }

  Kelo::Platform::Testing::TempContent folder_;
};

TEST_F(ContentWatcherTest, HandsOnTheChangedSetOnceTheFilesAreQuiet) {
  ContentWatcher watcher(roots(), {.pollMs = 100, .quietMs = 300});
  watcher.Poll(0);
  EXPECT_TRUE(watcher.TakeChanges().empty()) << "the files at start are the baseline";

  // An editor's save: the text, then its stamp again, then a second file of the same save.
  WriteWatched(root() / "i18n" / "en.json", R"({"a": "two!"})");
  watcher.Poll(100);
  Touch(root() / "i18n" / "en.json", 2);
  watcher.Poll(200);
  Touch(root() / "config" / "base.json", 2);
  watcher.Poll(300);
  watcher.Poll(500);
  EXPECT_TRUE(watcher.TakeChanges().empty()) << "still within the quiet time of the last write";
  watcher.Poll(600);
  EXPECT_EQ(watcher.TakeChanges(),
            (std::vector<fs::path>{root() / "config" / "base.json", root() / "i18n" / "en.json"}));
  watcher.Poll(700);
  watcher.Poll(1500);
  EXPECT_TRUE(watcher.TakeChanges().empty()) << "a change is handed on once";
}

TEST_F(ContentWatcherTest, AddedAndRemovedFilesAreChanges) {
  ContentWatcher watcher(roots(), {.pollMs = 100, .quietMs = 100});
  WriteWatched(root() / "scenes" / "art" / "new.svg", "<svg/>");
  fs::remove(root() / "scenes" / "art" / "face.svg");
  WriteWatched(root() / "db" / "unwatched.json", "{}");
  watcher.Poll(0);
  watcher.Poll(100);
  EXPECT_EQ(watcher.TakeChanges(), (std::vector<fs::path>{root() / "scenes" / "art" / "face.svg",
                                                          root() / "scenes" / "art" / "new.svg"}));
}

TEST_F(ContentWatcherTest, ChangesWithTheSameSizeAreSeenByTheirTime) {
  const auto before = KeloApp::ReadStamps(roots());
  WriteWatched(root() / "i18n" / "en.json", R"({"a": "owt"})");  // same size as "one"
  Touch(root() / "i18n" / "en.json", 5);
  EXPECT_EQ(KeloApp::ChangedFiles(before, KeloApp::ReadStamps(roots())),
            std::vector<fs::path>{root() / "i18n" / "en.json"});
  EXPECT_TRUE(KeloApp::ChangedFiles(before, before).empty());
}

TEST_F(ContentWatcherTest, TheWorkerDeliversAChangeOnItsOwn) {
  ContentWatcher watcher(roots(), {.pollMs = 20, .quietMs = 60});
  watcher.Start();
  WriteWatched(root() / "i18n" / "es.json", "{}");
  std::vector<fs::path> changes;
  for (int i = 0; i < 250 && changes.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    changes = watcher.TakeChanges();
  }
  EXPECT_EQ(changes, std::vector<fs::path>{root() / "i18n" / "es.json"});
}

}  // namespace
