#include "view/city/year_counter.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "view/city/city_test_support.h"

namespace ZeltViewGraphics {
namespace {

using citytesting::json;
using citytesting::Ui;

TEST(YearCounterFormat, FourDigitsAtLeastAndHalvesToEven) {
  EXPECT_EQ(YearCounter::FormatD4(7), "0007");
  EXPECT_EQ(YearCounter::FormatD4(2023), "2023");
  EXPECT_EQ(YearCounter::FormatD4(12345), "12345");
  EXPECT_EQ(YearCounter::FormatD4(-42), "-0042");
  struct Case {
    int from, to;
    double elapsed, duration;
    int shown;
  };
  const Case cases[] = {{0, 1, 0.5, 1, 0},          {0, 3, 0.5, 1, 2},
                        {1990, 1991, 2.5, 5, 1990}, {1990, 1993, 2.5, 5, 1992},
                        {1990, 2023, -1, 5, 1990},  {1990, 2023, 9, 5, 2023},
                        {1990, 2023, 0, 0, 2023}};
  for (const Case& c : cases)
    EXPECT_EQ(YearCounter::YearAt(c.from, c.to, c.elapsed, c.duration), c.shown)
        << c.from << " to " << c.to << " at " << c.elapsed;
}

class YearCounterTest : public citytesting::CityFixture {
 protected:
  YearCounterTest() {
    Load(json::array({Ui("UI", {{{"type", "Canvas"}}},
                         {Ui("Year", {{{"type", "Text"}},
                                      {{"type", "YearCounter"}, {"counterText", "UI/Year"}, {"startYear", 1990}}})})}));
    counter = &Get<YearCounter>("UI/Year");
  }
  std::string Shown() { return Get<Kelo::Platform::Text>("UI/Year").text(); }

  YearCounter* counter = nullptr;
};

TEST_F(YearCounterTest, CountsFromTheStartYearToTheTargetInFourDigitsAndIgnoresASecondStart) {
  counter->StartCounting(2023);
  EXPECT_EQ(Shown(), "1990");
  std::vector<int> seen;
  for (int frame = 0; frame < 520 && counter->isCounting; ++frame) {
    if (frame == 100) counter->StartCounting(2100);  // ignored while counting
    Frame();
    ASSERT_EQ(Shown().size(), 4u) << Shown();
    seen.push_back(std::stoi(Shown()));
  }
  EXPECT_FALSE(counter->isCounting);
  EXPECT_EQ(counter->targetYear, 2023);
  EXPECT_EQ(Shown(), "2023");
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GE(seen.size(), 499u);  // 5 s of 10 ms frames
  // Once done, a new count may start.
  counter->StartCounting(2030);
  EXPECT_EQ(Shown(), "1990");
  EXPECT_TRUE(counter->isCounting);
}

}  // namespace
}  // namespace ZeltViewGraphics
