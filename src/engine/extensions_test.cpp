/*
 * Checks the container helpers, the weighted pick and the seeded generator on inputs small enough
 * to work out by hand. WeightedPick takes its draw as a function, so the test feeds it each r in
 * turn instead of relying on chance. The generator is tested by running two instances from one
 * seed, by bounds, and by saving and restoring its state.
 */
#include "engine/extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/random.h"

namespace {

using ZeltUtility::OrderedMap;
using Weights = OrderedMap<std::string, int>;

TEST(Extensions, GetOrCreateAndAddOrReplace) {
  OrderedMap<std::string, std::vector<int>> m;
  auto& a = Extensions::GetOrCreate(m, std::string("k"));
  a.push_back(1);
  // Comparing addresses shows that the second call found the stored vector instead of storing
  // another one.
  EXPECT_EQ(&Extensions::GetOrCreate(m, std::string("k")), &a) << "the same new container both times";
  OrderedMap<std::string, int> n;
  n.Set("x", 1);
  EXPECT_EQ(Extensions::GetOrCreate(n, std::string("x"), 5), 1) << "a present key keeps its value";
  EXPECT_EQ(Extensions::GetOrCreate(n, std::string("y"), 5), 5);
  Extensions::AddOrReplace(n, std::string("x"), 9);
  EXPECT_EQ(*n.Find("x"), 9);
}

TEST(Extensions, IndexTestsForEachAndAdaptRange) {
  std::vector<std::vector<int>> lists{{1, 2}, {}};
  EXPECT_TRUE(Extensions::ContainsIndex(lists, 0, 1));
  EXPECT_FALSE(Extensions::ContainsIndex(lists, 1, 0));
  EXPECT_FALSE(Extensions::ContainsIndex(lists, 2, 0)) << "the inner test needs the outer one";
  EXPECT_FALSE(Extensions::ContainsIndex(lists, -1));
  EXPECT_FALSE(Extensions::ContainsIndex(lists, 2));

  std::string seen;
  Extensions::ForEachIndex(std::vector<std::string>{"a", "b"},
                           [&](const std::string& s, int i) { seen += s + std::to_string(i); });
  EXPECT_EQ(seen, "a0b1");

  std::vector<std::string> ids{"ex", "an", "ai"};
  Extensions::AdaptRange(ids, std::vector<int>{1, 2, 3, 4, 5});
  EXPECT_EQ(ids.size(), 3u) << "never lengthened";
  Extensions::AdaptRange(ids, std::vector<int>{1, 2});
  EXPECT_EQ(ids, (std::vector<std::string>{"ex", "an"}));
}

TEST(Extensions, WeightedPickBoundaries) {
  struct Case {
    Weights weights;
    std::vector<std::string> byDraw;  // the item for r = 0, 1, ...
  };
  // With weights A 2, B 0, C 1 the running totals are 2, 2, 3: r = 0 and 1 give A, r = 2 gives C,
  // and B is unreachable because it adds nothing to the total.
  for (const Case& c : std::vector<Case>{
           {{{"A", 1}, {"B", 1}}, {"A", "B"}},
           {{{"A", 0}, {"B", 5}}, {"B", "B", "B", "B", "B"}},
           {{{"A", 3}, {"B", 2}}, {"A", "A", "A", "B", "B"}},
           {{{"A", 2}, {"B", 0}, {"C", 1}}, {"A", "A", "C"}},
       }) {
    int total = 0;
    for (auto& [k, w] : c.weights) total += w;
    ASSERT_EQ(static_cast<size_t>(total), c.byDraw.size());
    for (int r = 0; r < total; ++r)
      EXPECT_EQ(Extensions::WeightedPick(c.weights, [&](int32_t t) {
                  // The draw must be offered the full sum of the weights, or the last items would
                  // get the wrong share.
                  EXPECT_EQ(t, total);
                  return r;
                }),
                c.byDraw[r])
          << "r = " << r;
  }
  ZeltCardGameEngine::Random rand(1);
  // With a total of 0 the draw function is skipped and no running total exceeds r = 0, so the loop
  // falls through to the default key.
  EXPECT_EQ(Extensions::NextWeightedItem(rand, Weights{}), "");
  EXPECT_EQ(Extensions::NextWeightedItem(rand, Weights{{"A", 0}, {"B", 0}}), "");
  EXPECT_EQ(Extensions::NextItem(rand, std::vector<std::string>{}), "");
}

TEST(Random, SeededSequencesRepeatAndStayInBounds) {
  ZeltCardGameEngine::Random a(42), b(42);
  std::map<int, int> counts;
  for (int i = 0; i < 30000; ++i) {
    int x = a.Next(3);
    ASSERT_EQ(x, b.Next(3));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 3);
    counts[x]++;
  }
  // 30000 draws over three values should give about 10000 each; the fixed seed keeps the counts
  // the same from run to run.
  for (auto& [v, n] : counts) EXPECT_NEAR(n, 10000, 500) << v;
  EXPECT_EQ(a.Next(0), 0);
  EXPECT_EQ(a.Next(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range does not fit in a signed 32-bit int. The value is not checked here,
    // only that the call returns.
    int x = a.Next(INT32_MIN, INT32_MAX);
    (void)x;
    int y = a.Next(-3, 4);
    ASSERT_GE(y, -3);
    ASSERT_LT(y, 4);
  }
  auto state = a.GetState();
  int next = a.Next(1000);
  a.SetState(state);
  EXPECT_EQ(a.Next(1000), next);
}

}  // namespace
