#include "reflect/ordered_map.h"

#include <gtest/gtest.h>

#include <string_view>

#include <string>
#include <vector>

namespace ZeltUtility {
namespace {

using Map = OrderedMap<std::string, int>;

std::vector<std::string> KeysOf(const Map& m) { return m.Keys(); }

// Each step is an operation: "+k" set k (value = step index), "-k" remove k, "!" clear.
struct OrderCase {
  const char* name;
  std::vector<std::string> steps;
  std::vector<std::string> expected;
};

class OrderRules : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderRules, EnumerationFollowsSlots) {
  for (size_t pad : {size_t{0}, size_t{20}}) {  // linear search and indexed
    Map m;
    for (size_t i = 0; i < pad; ++i) m.Set("p" + std::to_string(i), 0);
    int v = 0;
    for (const auto& s : GetParam().steps) {
      if (s == "!")
        m.Clear();
      else if (s[0] == '+')
        m.Set(s.substr(1), v++);
      else
        m.Remove(s.substr(1));
    }
    std::vector<std::string> keys;
    for (auto& k : KeysOf(m))
      if (k[0] != 'p') keys.push_back(k);
    EXPECT_EQ(keys, GetParam().expected) << "pad " << pad;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderRules,
    ::testing::Values(
        OrderCase{"insertion", {"+a", "+b", "+c"}, {"a", "b", "c"}},
        OrderCase{"replace keeps place", {"+a", "+b", "+a"}, {"a", "b"}},
        OrderCase{"removed and set again returns", {"+a", "+b", "+c", "-b", "+b"}, {"a", "b", "c"}},
        OrderCase{"insertion takes the freed slot", {"+a", "+b", "+c", "-a", "+z"}, {"z", "b", "c"}},
        OrderCase{"freed slots reused last first",
                  {"+a", "+b", "+c", "-a", "-c", "+x", "+y"},
                  {"y", "b", "x"}},
        OrderCase{"clear starts afresh", {"+a", "+b", "-a", "!", "+c", "+a"}, {"c", "a"}}),
    [](const auto& param) {
      std::string n = param.param.name;
      for (auto& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(OrderedMap, FindSetGetOrCreateAndEquality) {
  Map m;
  EXPECT_EQ(m.Find("a"), nullptr);
  m.GetOrCreate("a") = 3;
  EXPECT_EQ(m.GetOrCreate("a"), 3);
  EXPECT_TRUE(m.Remove("a"));
  EXPECT_FALSE(m.Remove("a"));
  EXPECT_TRUE(m.empty());
  for (int i = 0; i < 50; ++i) m.Set(std::to_string(i), i);
  Map copy = m;
  EXPECT_EQ(copy, m);
  copy.Set("7", 70);
  EXPECT_NE(copy, m);
  EXPECT_EQ(*m.Find("7"), 7);
  EXPECT_EQ(*copy.Find("7"), 70);
  EXPECT_EQ(copy.Keys(), m.Keys());
}

TEST(OrderedSet, AddKeepsFirstPlace) {
  OrderedSet<std::string> s;
  EXPECT_TRUE(s.Add("y"));
  EXPECT_TRUE(s.Add("n"));
  EXPECT_FALSE(s.Add("y"));
  EXPECT_EQ(s.Items(), (std::vector<std::string>{"y", "n"}));
  s.Remove("y");
  s.Add("m");
  EXPECT_EQ(s.Items(), (std::vector<std::string>{"m", "n"}));
}

}  // namespace
}  // namespace ZeltUtility

namespace ZeltUtility {
namespace {

TEST(OrderedMap, MapValuesIsACompactCopy) {
  for (int n : {3, 30}) {
    OrderedMap<std::string, int> m;
    for (int i = 0; i < n; ++i) m.Set("k" + std::to_string(i), i);
    m.Remove("k1");
    auto copy = m.MapValues([](const std::string&, int v) { return v * 10; });
    EXPECT_EQ(copy.Keys(), m.Keys());
    EXPECT_EQ(*copy.Find("k2"), 20);
    EXPECT_EQ(copy.Find("k1"), nullptr);
    // The copy has no hole: a new key goes to the end, while the source fills its hole.
    copy.Set("new", 0);
    m.Set("new", 0);
    EXPECT_EQ(copy.Keys().back(), "new");
    EXPECT_EQ(m.Keys()[1], "new");
    for (int i = 2; i < n; ++i) EXPECT_EQ(*copy.Find("k" + std::to_string(i)), i * 10);
  }
}

// A map built in place (as a graph read builds it) is the one Set would build: same
// order, every key found, later insertions at the end; a repeated key anywhere, in the
// linear and the indexed map, is refused after every entry was still filled.
TEST(OrderedMap, AssignCompactBuildsWhatSetBuildsAndRefusesRepeatedKeys) {
  const auto key = [](size_t i) { return "k" + std::to_string(i); };
  for (size_t n : {size_t{0}, size_t{1}, size_t{8}, size_t{9}, size_t{40}}) {
    Map expected;
    for (size_t i = 0; i < n; ++i) expected.Set(key(i), static_cast<int>(i));
    Map m;
    m.Set("old", 1);
    size_t filled = 0;
    ASSERT_TRUE(m.AssignCompact(n, [&](std::string& k, int& v) {
      EXPECT_TRUE(k.empty() && v == 0) << "each entry starts from default values";
      k = key(filled);
      v = static_cast<int>(filled++);
    })) << n;
    EXPECT_EQ(m.Keys(), expected.Keys()) << n;
    EXPECT_EQ(m.size(), n);
    EXPECT_EQ(m.Find("old"), nullptr);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_NE(m.Find(key(i)), nullptr) << n << " " << i;
      EXPECT_EQ(*m.Find(key(i)), static_cast<int>(i));
    }
    for (Map* each : {&m, &expected}) {
      each->Set("new", 7);
      each->Set(key(0), 5);
    }
    EXPECT_EQ(m.Keys(), expected.Keys()) << n;
  }
  struct Repeat {
    size_t n, first, second;
  };
  for (const Repeat& r : std::vector<Repeat>{{2, 0, 1}, {8, 3, 7}, {9, 0, 8}, {9, 7, 8}, {40, 0, 39}, {40, 20, 21}}) {
    Map m;
    size_t filled = 0;
    EXPECT_FALSE(m.AssignCompact(r.n, [&](std::string& k, int&) {
      k = key(filled == r.second ? r.first : filled);
      ++filled;
    })) << r.n << " " << r.first << " " << r.second;
    EXPECT_EQ(filled, r.n) << "the entries after the repeat are filled too";
    EXPECT_TRUE(m.empty());
    m.Set("a", 1);
    EXPECT_EQ(m.Keys(), (std::vector<std::string>{"a"})) << "a refused map is empty and usable";
  }
}

// A text key is found by a view of it, in the linear and the indexed map alike, and a
// view equals its string under the map's hash.
TEST(OrderedMap, TextKeysAreFoundByViews) {
  for (int n : {3, 300}) {
    OrderedMap<std::string, int> m;
    for (int i = 0; i < n; ++i) m.Set("card_" + std::to_string(i), i);
    m.Reserve(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const std::string key = "card_" + std::to_string(i);
      ASSERT_NE(m.Find(std::string_view(key)), nullptr) << key;
      EXPECT_EQ(*m.Find(std::string_view(key)), i);
      EXPECT_EQ(TextHash{}(key), TextHash{}(std::string_view(key)));
    }
    EXPECT_EQ(m.Find(std::string_view("card_")), nullptr);
    EXPECT_EQ(m.Find(std::string_view("card_" + std::to_string(n))), nullptr);
    EXPECT_EQ(m.Keys().front(), "card_0") << "Reserve keeps the order";
  }
  // Keys that differ in one byte anywhere, of every length a word compare splits.
  for (size_t len = 0; len <= 20; ++len) {
    const std::string base(len, 'x');
    for (size_t at = 0; at < len; ++at) {
      std::string other = base;
      other[at] = 'y';
      EXPECT_FALSE(TextHash::SameText(base.data(), other.data(), len)) << len << " " << at;
    }
    EXPECT_TRUE(TextHash::SameText(base.data(), std::string(base).data(), len));
  }
}

}  // namespace
}  // namespace ZeltUtility
