#include "reflect/json_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace ZeltUtility {
namespace {

std::string Arrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonDepth, CountsArraysAndObjectsButNotBracketsInStrings) {
  struct Case {
    const char* text;
    std::size_t depth;
  } cases[] = {
      {"", 0},
      {"42", 0},
      {"[]", 1},
      {"[[],[[]]]", 3},
      {R"({"a":{"b":[1,{"c":2}]}})", 4},
      {R"(["[[[[", "{{{"])", 1},
      {R"(["\"[[[", "\\", [ ]])", 2},
      {R"(["unterminated [[[[)", 1},
      {"]]]][", 1},  // stray closers never go below zero
  };
  for (const auto& c : cases) EXPECT_EQ(JsonDepth(c.text), c.depth) << c.text;
}

TEST(JsonDepth, RefusesADocumentDeeperThanTheLimitNamingTheSource) {
  EXPECT_NO_THROW(CheckJsonDepth(Arrays(kMaxJsonDepth), "ok.json"));
  try {
    CheckJsonDepth(" " + Arrays(kMaxJsonDepth + 1), "content/deep.json");
    FAIL() << "no error";
  } catch (const JsonDepthError& e) {
    EXPECT_EQ(std::string(e.what()), "content/deep.json: JSON nested deeper than 512 levels (at byte " +
                                         std::to_string(kMaxJsonDepth + 1) + ")");
  }
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  EXPECT_THROW(CheckJsonDepth(objects + "1" + std::string(100000, '}'), "x"), JsonDepthError);
}

}  // namespace
}  // namespace ZeltUtility
