/*
 * Checks property order, name lookup, configuration from JSON, parameter copying and the JSON
 * dump, using the Node and SpecialNode classes. The tests create their own nodes and share only
 * the static class descriptions, so they can run in any order. Expected values follow from the
 * access given to each field where Node is described, so a change there can alter results here.
 */
#include "reflect/reflect.h"

#include <gtest/gtest.h>

#include "reflect/test_classes.h"

namespace ZeltUtility::testing {
namespace {

TEST(ClassInfo, PropertiesInDeclarationOrderBaseFirst) {
  const ClassInfo& info = SpecialNode::StaticClassInfo();
  // Stops the test here if the list is too short for the indexing below.
  ASSERT_GE(info.Properties().size(), 3u);
  EXPECT_EQ(info.Properties()[0]->Name(), "ID");
  EXPECT_EQ(info.Properties()[1]->Name(), "Rate");
  EXPECT_EQ(info.Properties().back()->Name(), "Extra");
  EXPECT_EQ(info.ShortName(), "SpecialNode");
  EXPECT_TRUE(info.IsA(Node::StaticClassInfo()));
  // IsA climbs from a class to its bases, so a base is not a kind of its subclass.
  EXPECT_FALSE(Node::StaticClassInfo().IsA(info));
}

TEST(ClassInfo, FindPublicPrefersExactThenIgnoresCase) {
  const ClassInfo& info = Node::StaticClassInfo();
  EXPECT_EQ(info.FindPublic("rate"), info.Find("Rate"));
  EXPECT_EQ(info.FindPublic("RATE"), info.Find("Rate"));
  // Find would return this property; FindPublic rejects it in both the exact and the
  // case-insensitive pass.
  EXPECT_EQ(info.FindPublic("Seen"), nullptr) << "internal fields are not public";
  EXPECT_EQ(info.FindPublic("nope"), nullptr);
}

TEST(PopulateProperties, ConvertsAppendsAndIgnores) {
  Node n("x");
  // Starting values make appending distinguishable from replacing: "category" must survive in
  // front of "t1" and "t2", while "a" must change from 1 to 5.
  n.Tags = {"category"};
  n.Weights.Set("a", 1);
  PopulateProperties(n,
                     Json::parse(R"({"rate": 50, "Coefficient": 0.5, "Frozen": true,
                       "MaxRounds": 4, "Tags": ["t1", "t2"], "Weights": {"a": 5, "b": 2},
                       "Predictions": {"0": null, "1": 3}, "ID": "ignored",
                       "Seen": ["internal, ignored"], "Unknown": 1, "IsFailure": true})"),
                     "States[0].Parameters");
  EXPECT_EQ(n.Rate, 50);
  EXPECT_FLOAT_EQ(n.Coefficient, 0.5f);
  EXPECT_TRUE(n.Frozen);
  EXPECT_EQ(n.MaxRounds, 4);
  EXPECT_EQ(n.Tags, (std::vector<std::string>{"category", "t1", "t2"}));
  EXPECT_EQ(n.Weights.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(*n.Weights.Find("a"), 5);
  // Predictions is read-only but a container, so it is filled. The key "0" exists and holds an
  // empty optional.
  EXPECT_FALSE(n.Predictions.Find("0")->has_value());
  EXPECT_EQ(n.ID, "x") << "a read-only scalar is not configurable";
  EXPECT_TRUE(n.Seen.empty());
  EXPECT_FALSE(n.IsSuccess);
}

TEST(PopulateProperties, ErrorsNameThePlaceAndTheExpectation) {
  struct Case {
    const char* json;
    const char* message;
  };
  for (const Case& c : {
           Case{R"({"Rate": "high"})", "Cards[2].Parameters.Rate: expected an integer, found a string \"high\""},
           Case{R"({"Rate": 1.5})", "Cards[2].Parameters.Rate: expected an integer, found a number 1.5"},
           Case{R"({"Rate": 3000000000})", "Cards[2].Parameters.Rate: expected an integer in range"},
           Case{R"({"Tags": "one"})", "Cards[2].Parameters.Tags: expected an array"},
           Case{R"({"Tags": [1]})", "Cards[2].Parameters.Tags[0]: expected a string"},
           Case{R"({"Frozen": 1})", "Cards[2].Parameters.Frozen: expected true or false"},
       }) {
    Node n("x");
    try {
      PopulateProperties(n, Json::parse(c.json), "Cards[2].Parameters");
      ADD_FAILURE() << c.json;
    } catch (const ConfigError& e) {
      // rfind with position 0 can match only at the start, so this is a prefix test; several
      // expected messages leave out the "found" part.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(CopyParameters, CopiesNamedNonNullPublicValues) {
  Node from("a"), to("b");
  from.Rate = 7;
  from.Tags = {"x"};
  from.Seen.Add("internal");
  to.MaxRounds = 3;
  to.Coefficient = 2;
  // MaxRounds is unset on the source, Seen is internal and Missing names no property, so only Rate
  // and Tags are copied.
  CopyParameters(std::vector<std::string>{"Rate", "Tags", "MaxRounds", "Seen", "Missing"}, from, to);
  EXPECT_EQ(to.Rate, 7);
  EXPECT_EQ(to.Tags, from.Tags);
  EXPECT_EQ(to.MaxRounds, 3) << "a null value on the source is skipped";
  EXPECT_TRUE(to.Seen.empty()) << "internal fields are not parameters";
  EXPECT_FLOAT_EQ(to.Coefficient, 2) << "unnamed properties stay";
}

TEST(PropertiesToJson, DumpsPublicAndInternalButNotStructure) {
  Node n("x");
  n.Rate = 3;
  n.Predictions.Set("1", std::nullopt);
  Json j = PropertiesToJson(n);
  EXPECT_EQ(j["Rate"], 3);
  EXPECT_TRUE(j["MaxRounds"].is_null());
  EXPECT_TRUE(j["Predictions"]["1"].is_null());
  EXPECT_TRUE(j.contains("Seen"));
  EXPECT_FALSE(j.contains("Children"));
  // Computed from IsSuccess, which is still false; derived values are dumped although they are not
  // persisted.
  EXPECT_EQ(j["IsFailure"], true);
  // Json is the ordered variant and keeps insertion order, so the first property dumped is the
  // first key.
  EXPECT_EQ(j.begin().key(), "ID");
}

}  // namespace
}  // namespace ZeltUtility::testing
