// simulate --report: the balance page over a few matches of the shipped game, each policy run
// into one folder, and the page opened in headless Chromium.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "balance_report.h"
#include "gnuplot.h"
#include "tool.h"
#include "tool_test_support.h"

namespace {

namespace fs = std::filesystem;
using KeloToolTesting::Read;
using KeloToolTesting::SourceDir;

// Wraps a word in single quotes for the shell. A quote inside it closes the string, adds an
// escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Debian's chromium, or empty.
std::string Chromium() {
  // Asks the shell whether the name is on the PATH; an exit status of 0 picks the first one found.
  for (const char* name : {"chromium", "chromium-browser"})
    if (std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0) return name;
  return {};
}

// The status is the raw value from std::system, good for comparing with 0 but not an exit code as
// such.
struct Browsed {
  int status = -1;
  std::string dom, log;
};

// Opens `page` headless and returns its DOM after load and the browser's log, in which every
// message of the page's console is a line with ":CONSOLE".
Browsed Browse(const std::string& chromium, const fs::path& page, const fs::path& scratch) {
  const fs::path profile = scratch / "profile";
  // Each call starts from an empty profile, so nothing stored by the page opened before can affect
  // this one.
  fs::remove_all(profile);
  fs::create_directories(profile);
  // The timeout ends a hanging browser after 120 seconds and gives a nonzero status, which the
  // callers assert against.
  std::string command = "timeout 120 " + chromium +
                        " --headless --disable-gpu --no-first-run --disable-background-networking"
                        " --disable-component-update --disable-sync --enable-logging=stderr --v=0 --user-data-dir=" +
                        Quote(profile.string());
  if (::geteuid() == 0) command += " --no-sandbox";  // Chromium refuses to run as root with its sandbox
  // The DOM goes to standard output and the log to standard error, so each is sent to its own file
  // and read back once the command has ended. A second call overwrites both.
  command += " --dump-dom " + Quote("file://" + page.string()) + " >" + Quote((scratch / "dom.html").string()) +
             " 2>" + Quote((scratch / "chromium.log").string());
  Browsed b;
  b.status = std::system(command.c_str());
  b.dom = Read(scratch / "dom.html");
  b.log = Read(scratch / "chromium.log");
  return b;
}

// Returns an empty string when the page logged nothing, which is what the test compares against.
std::string ConsoleLines(const std::string& log) {
  std::istringstream in(log);
  std::string lines;
  for (std::string line; std::getline(in, line);)
    if (line.find(":CONSOLE") != std::string::npos) lines += line + "\n";
  return lines;
}

class BalanceReportTest : public ::testing::Test {
 protected:
  // The folder is shared by all tests of the suite, and the process ID in its name keeps test
  // processes running at once apart. It is cleared first in case an earlier process with the same
  // ID left one behind.
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("kelo-report-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  void SetUp() override {
    if (!KeloTool::GnuplotAvailable()) GTEST_SKIP() << "gnuplot is not installed (Debian package gnuplot-nox)";
    // Whichever test comes first runs the simulations and the others reuse the result. The
    // cautious run is the second of the two, so its summary shows that the random one has finished
    // as well.
    if (!fs::exists(dir_ / "report" / "cautious" / "summary.json")) {
      // Both policies into one folder, the random one also printing its JSON.
      ASSERT_EQ(Simulate("random", "8", true), 0) << err_;
      // Copied at once, because the next Simulate call overwrites out_. It is static since each
      // test gets a new fixture object.
      randomJson_ = out_;
      ASSERT_EQ(Simulate("cautious", "3", false), 0) << err_;
    }
  }

  // Calls the tool inside this process and keeps its output in out_ and err_. The fixed seed makes
  // the matches repeatable, and every run writes to the same report folder, which is how both
  // policies reach one page.
  int Simulate(const std::string& policy, const std::string& matches, bool json) {
    std::vector<std::string> args{"simulate"};
    for (const char* doc : {"base", "common", "act0", "act1", "act2", "act3"})
      args.push_back((SourceDir() / "content" / "config" / (std::string(doc) + ".json")).string());
    args.insert(args.end(), {"--policy", policy, "--matches", matches, "--jobs", "2", "--seed", "3", "--report",
                             (dir_ / "report").string()});
    if (json) args.push_back("--json");
    std::ostringstream out, err;
    const int code = KeloTool::Run(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return code;
  }

  static fs::path dir_;
  static std::string randomJson_;
  std::string out_, err_;
};

fs::path BalanceReportTest::dir_;
std::string BalanceReportTest::randomJson_;

TEST_F(BalanceReportTest, ThePageHoldsEveryChartOfBothPoliciesAndNeedsNothingFromOutside) {
  const std::string page = Read(dir_ / "report" / "index.html");
  ASSERT_FALSE(page.empty());
  for (const auto& id : KeloTool::ReportChartIds({"random", "cautious"})) {
    SCOPED_TRACE(id);
    const size_t at = page.find("<figure id=\"" + id + "\"");
    ASSERT_NE(at, std::string::npos);
    // The first svg after the figure's start must come before the figure's end, or it belongs to a
    // later chart. If there is none, find gives npos, the largest value, and the comparison fails
    // too.
    const size_t svg = page.find("<svg", at), end = page.find("</figure>", at);
    ASSERT_LT(svg, end);
    EXPECT_NE(page.find("</svg>", svg), std::string::npos);
  }
  EXPECT_NE(page.find("id=\"policy-random\""), std::string::npos);
  EXPECT_LT(page.find("id=\"policy-random\""), page.find("id=\"policy-cautious\""));

  // Offline: no script, nothing fetched.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // Matches addresses starting with http, https or two slashes. References within the page, which
  // start with #, are allowed because the inlined charts use them.
  EXPECT_FALSE(std::regex_search(page, std::regex(R"((src|href)\s*=\s*["'](https?:|//))")));
  EXPECT_EQ(page.find("url(http"), std::string::npos);
  // The charts' element ids stay unique once the pictures share a page.
  std::set<std::string> ids;
  // Covers the figures, the sections and the elements inside the pictures, so it fails if
  // InlineSvg stops adding its prefix.
  const std::regex idAttribute(R"(\sid\s*=\s*["']([^"']+)["'])");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), idAttribute); it != std::sregex_iterator(); ++it)
    EXPECT_TRUE(ids.insert((*it)[1]).second) << "id " << (*it)[1] << " twice";

  // Beside the page, the run's report as `simulate` prints it.
  EXPECT_EQ(Read(dir_ / "report" / "random" / "summary.json"), randomJson_);
  EXPECT_NE(Read(dir_ / "report" / "cautious" / "summary.txt").find("cautious"), std::string::npos);
}

// Leaves the random part at 4 matches while randomJson_ still holds the JSON of the first run with
// 8, so the test that compares the two has to run before this one.
TEST_F(BalanceReportTest, RunningAPolicyAgainReplacesOnlyItsPart) {
  const std::string cautious = Read(dir_ / "report" / "cautious" / "summary.json");
  // The count differs from the 8 of the first run, which is how the new summary can be told from
  // the old one.
  ASSERT_EQ(Simulate("random", "4", false), 0) << err_;
  EXPECT_NE(Read(dir_ / "report" / "random" / "summary.json").find("\"matches\": 4"), std::string::npos);
  EXPECT_EQ(Read(dir_ / "report" / "cautious" / "summary.json"), cautious);
  // The page was rebuilt by a run of the random policy, so the cautious charts on it must come
  // from the files of the earlier run.
  EXPECT_NE(Read(dir_ / "report" / "index.html").find("id=\"chart-cautious-forces\""), std::string::npos);
}

TEST_F(BalanceReportTest, ChromiumShowsEveryChartAndLogsNothing) {
  const std::string chromium = Chromium();
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (Debian package chromium; CI installs it)";

  // The check itself: a page that logs is caught.
  const fs::path noisy = dir_ / "noisy.html";
  // The unnamed stream is destroyed at the end of the statement, which closes the file before
  // Chromium opens it.
  std::ofstream(noisy) << "<!DOCTYPE html><html><body><script>console.error('noisy page')</script></body></html>\n";
  // Without this control, an empty console log from the report could just mean that messages
  // aren't being captured.
  const Browsed control = Browse(chromium, noisy, dir_);
  ASSERT_EQ(control.status, 0) << control.log;
  ASSERT_NE(ConsoleLines(control.log).find("noisy page"), std::string::npos) << control.log;

  const Browsed b = Browse(chromium, dir_ / "report" / "index.html", dir_);
  ASSERT_EQ(b.status, 0) << b.log;
  EXPECT_EQ(ConsoleLines(b.log), "");
  EXPECT_NE(b.dom.find("</html>"), std::string::npos);
  for (const auto& id : KeloTool::ReportChartIds({"random", "cautious"})) {
    SCOPED_TRACE(id);
    const size_t at = b.dom.find("id=\"" + id + "\"");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(b.dom.find("<svg", at), b.dom.find("</figure>", at));
  }
}

}  // namespace
