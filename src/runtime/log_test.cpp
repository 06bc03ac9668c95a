#include "runtime/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ZeltUtility {
namespace {

TEST(Log, CapturesLevelsAndPlainTextsFromAnyThread) {
  LogCapture outer;
  {
    LogCapture inner;
    LogInformation("Find the config file in /tmp/conf.txt");
    LogWarning("{0} is not a placeholder here, nor is %s or 100%");
    std::thread worker([] { LogError("File not found: en"); });
    worker.join();
    const std::vector<LogCapture::Entry> expected{
        {LogLevel::Information, "Find the config file in /tmp/conf.txt"},
        {LogLevel::Warning, "{0} is not a placeholder here, nor is %s or 100%"},
        {LogLevel::Error, "File not found: en"}};
    EXPECT_EQ(inner.Entries(), expected);
    EXPECT_EQ(inner.Count(LogLevel::Error, "not found"), 1u);
    EXPECT_EQ(inner.Count(LogLevel::Information, "not found"), 0u);
    inner.Clear();
    EXPECT_TRUE(inner.Entries().empty());
  }
  LogError("after the inner capture ended");
  EXPECT_EQ(outer.Entries().size(), 4u);
  EXPECT_EQ(outer.Entries().back().message, "after the inner capture ended");
}

TEST(Log, TheConsoleLevelHidesLowerLevelsFromTheConsoleButNotFromCaptures) {
  LogCapture capture;
  ::testing::internal::CaptureStderr();
  SetConsoleLevel(LogLevel::Error);
  LogInformation("Table card: quiet");
  LogWarning("a quiet warning");
  LogError("a loud error");
  SetConsoleLevel(LogLevel::Information);
  LogInformation("loud again");
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(console.find("quiet"), std::string::npos) << console;
  EXPECT_NE(console.find("a loud error"), std::string::npos) << console;
  EXPECT_NE(console.find("loud again"), std::string::npos) << console;
  EXPECT_EQ(capture.Entries().size(), 4u);
}

}  // namespace
}  // namespace ZeltUtility
