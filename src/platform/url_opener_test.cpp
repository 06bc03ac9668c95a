// Opening outside pages: the opener a test installs receives the address; the system opener
// never starts a browser in a headless run (every test runs under the offscreen driver).
#include "platform/url_opener.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/application_version.h"
#include "platform/test_support.h"
#include "runtime/log.h"

namespace Kelo::Platform {
namespace {

TEST(UrlOpenerTest, AddressesGoToTheInstalledOpenerAndAnEmptyOneGoesNowhere) {
  Testing::TempContent headless;  // sets the offscreen driver
  RecordingUrlOpener recorder;
  SetUrlOpener(&recorder);
  EXPECT_TRUE(OpenUrl("https://kelo.example/privacy"));
  EXPECT_FALSE(OpenUrl(""));
  SetUrlOpener(nullptr);
  EXPECT_EQ(recorder.opened, std::vector<std::string>{"https://kelo.example/privacy"});

  ZeltUtility::LogCapture log;
  EXPECT_FALSE(OpenUrl("https://kelo.example/privacy")) << "no browser under the offscreen driver";
  EXPECT_EQ(log.Count(ZeltUtility::LogLevel::Information, "headless"), 1u);
}

TEST(UrlOpenerTest, TheVersionIsTheBuildsThreeNumbers) {
  const std::string version(ApplicationVersion());
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
}

}  // namespace
}  // namespace Kelo::Platform
