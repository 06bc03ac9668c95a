/*
 * Checks the JSON script language from both sides: what ParseScript accepts and how it refuses the
 * rest. One long script covers the accepted forms, and the assertions after it read chosen steps
 * by position, so the order of the script's lines is part of the test. Tables of cases cover the
 * key names and the faulty scripts, where a ScriptError must carry the step's index and a message
 * a person can act on. The last test covers ReadScript on a path that does not exist.
 */
#include "script.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KeloApp {
namespace {

// Steps are counted from 0 in reading order: the wait is 0, the drag 9, the snapshot 23. A step
// put in the middle shifts every index used below it.
TEST(ScriptTest, ReadsEveryKindOfStep) {
  const auto steps = ParseScript(R"([
    {"wait": 250},
    {"until": "card"}, {"until": "dice", "timeout": 100}, {"until": "death"},
    {"until": "screen:DeathScreen"}, {"until": "scene:game"},
    {"down": [10, 20]}, {"move": [30.5, 40]}, {"up": [1080, 1920]},
    {"drag": [[0, 0], [100, 200]], "ms": 120},
    {"tap": [540, 960]}, {"tap": "Canvas/Continue", "timeout": 9000},
    {"key": "back"},
    {"answer": 3}, {"answer": 1, "swipe": true},
    {"play": 40, "policy": "cautious"}, {"play": 2},
    {"type": "c2\n"}, {"lang": "es"}, {"shot": "out/card.png"},
    {"until": "reload", "timeout": 500}, {"edit": "i18n/en.json", "replace": ["old", "new"]},
    {"edit": "/abs/x.json", "text": ""}, {"snapshot": "after"}
  ])");
  using K = Step::Kind;
  std::vector<K> kinds;
  for (const auto& s : steps) kinds.push_back(s.kind);
  // The whole list is compared, so a missing, extra or reordered step shows up here. The key alone
  // does not fix the kind: "tap" with a point gives Tap, with a text TapObject.
  EXPECT_EQ(kinds, (std::vector<K>{K::Wait, K::Until, K::Until, K::Until, K::Until, K::Until,
                                   K::Down, K::Move, K::Up, K::Drag, K::Tap, K::TapObject, K::Key,
                                   K::Answer, K::Answer, K::Play, K::Play, K::Type, K::Lang, K::Shot,
                                   K::Until, K::Edit, K::Edit, K::Snapshot}));
  EXPECT_EQ(steps[0].ms, 250);
  // Step 1 writes no timeout and gets the default; step 2 writes 100 and keeps it.
  EXPECT_EQ(steps[1].timeout, kDefaultUntilTimeout);
  EXPECT_EQ(steps[2].condition, Step::Condition::Dice);
  EXPECT_EQ(steps[2].timeout, 100);
  // The part before the colon picks the condition, and the part after it becomes the name.
  EXPECT_EQ(steps[4].condition, Step::Condition::Screen);
  EXPECT_EQ(steps[4].name, "DeathScreen");
  EXPECT_EQ(steps[5].condition, Step::Condition::Scene);
  EXPECT_EQ(steps[5].name, "game");
  EXPECT_EQ(steps[7].from, (FramePoint{30.5f, 40}));
  EXPECT_EQ(steps[9].to, (FramePoint{100, 200}));
  EXPECT_EQ(steps[9].ms, 120);
  EXPECT_EQ(steps[11].name, "Canvas/Continue");
  EXPECT_EQ(steps[11].timeout, 9000);
  EXPECT_EQ(steps[13].corner, 3);
  EXPECT_FALSE(steps[13].swipe);
  EXPECT_TRUE(steps[14].swipe);
  EXPECT_EQ(steps[15].count, 40);
  EXPECT_EQ(steps[15].policy, Policy::Cautious);
  EXPECT_EQ(steps[16].policy, Policy::Random);
  // With no timeout written, the limit of a play step grows with its count: 2 answers give twice
  // the allowance of one.
  EXPECT_EQ(steps[16].timeout, 2 * kDefaultPlayTimeoutPerAnswer);
  // The raw string holds a backslash and an n; JSON decoding makes them one newline character,
  // which is what is compared.
  EXPECT_EQ(steps[17].name, "c2\n");
  EXPECT_EQ(steps[19].name, "out/card.png");
  // The source comes back as compact JSON, without the spaces the script has after its colons and
  // commas.
  EXPECT_EQ(steps[14].source, R"({"answer":1,"swipe":true})") << "the step as written, in order";
  EXPECT_EQ(steps[20].condition, Step::Condition::Reload);
  EXPECT_EQ(steps[21].name, "i18n/en.json");
  // The "replace" pair is split over two fields, OLD in find and NEW in text. The "text" form sets
  // wholeFile instead.
  EXPECT_EQ(steps[21].find, "old");
  EXPECT_EQ(steps[21].text, "new");
  EXPECT_FALSE(steps[21].wholeFile);
  EXPECT_TRUE(steps[22].wholeFile);
  EXPECT_EQ(steps[22].text, "") << "a file may be emptied";
  EXPECT_EQ(steps[23].name, "after");
}

TEST(ScriptTest, KeyStepsNameTheKeysOfTheCardAndTheWindow) {
  const auto steps = ParseScript(R"([{"key": "2"}, {"key": "enter"}, {"key": "f11"}])");
  // An assertion that ends the test, because indexing an empty list would be undefined.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].name, "2");
  struct Case {
    const char* name;
    int code, corner;
  };
  // Only the digits 1 to 4 stand for a corner, counted from 0, so "4" gives 3; the other names
  // give -1. Names are case sensitive: "F11" is unknown and has code 0.
  const Case cases[] = {{"back", SDLK_ESCAPE, -1}, {"escape", SDLK_ESCAPE, -1},
                        {"enter", SDLK_RETURN, -1}, {"space", SDLK_SPACE, -1},
                        {"left", SDLK_LEFT, -1},    {"down", SDLK_DOWN, -1},
                        {"1", SDLK_1, 0},           {"4", SDLK_4, 3},
                        {"f11", SDLK_F11, -1},      {"F11", 0, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCode(c.name), c.code) << c.name;
    EXPECT_EQ(KeyCorner(c.name), c.corner) << c.name;
  }
}

TEST(ScriptTest, ABadScriptNamesTheStepAndWhatIsWrong) {
  struct Case {
    const char* script;
    long index;
    const char* fragment;
  };
  // Index -1 marks a fault of the script as a whole. The frame's far edge counts as inside: the
  // first test accepts [1080, 1920], while an x of 1100 is refused here. Misspelt keys such as
  // "timout" must be refused, or the step would quietly run with its default.
  const Case cases[] = {
      {"[{\"wait\": 1}", -1, "not valid JSON"},
      {"{\"wait\": 1}", -1, "array of steps"},
      {"[{\"wait\": 1}, 5]", 1, "must be a JSON object"},
      {"[{\"wait\": 1}, {\"jump\": 2}]", 1, "unknown step \"jump\""},
      {"[{}]", 0, "an empty step"},
      {"[{\"wait\": 1, \"tap\": [1, 1]}]", 0, "more than one step kind"},
      {"[{\"wait\": -5}]", 0, "0 or more"},
      {"[{\"wait\": \"soon\"}]", 0, "milliseconds"},
      {"[{\"until\": \"cards\"}]", 0, "\"until\" must be"},
      {"[{\"until\": \"screen:\"}]", 0, "\"until\" must be"},
      {"[{\"until\": \"card\", \"timeout\": 0}]", 0, "above 0"},
      {"[{\"until\": \"card\", \"timout\": 10}]", 0, "unknown key \"timout\""},
      {"[{\"tap\": [1100, 5]}]", 0, "outside the 1080 x 1920 frame"},
      {"[{\"tap\": [5]}]", 0, "a point [X, Y]"},
      {"[{\"tap\": \"\"}]", 0, "non-empty text"},
      {"[{\"drag\": [[1, 1]]}]", 0, "[[X1, Y1], [X2, Y2]]"},
      {"[{\"key\": \"home\"}]", 0, "\"home\" is no key: back, escape, enter"},
      {"[{\"key\": \"5\"}]", 0, "\"5\" is no key"},
      {"[{\"answer\": 4}]", 0, "from 0 to 3"},
      {"[{\"answer\": 1.5}]", 0, "whole number"},
      {"[{\"answer\": 1, \"swipe\": 1}]", 0, "true or false"},
      {"[{\"play\": 0}]", 0, "from 1 to"},
      {"[{\"play\": 3, \"policy\": \"bold\"}]", 0, "\"random\" or \"cautious\""},
      {"[{\"type\": \"\"}]", 0, "non-empty text"},
      {"[{\"type\": 42}]", 0, "non-empty text"},
      {"[{\"lang\": \"de\"}]", 0, "\"it\", \"en\" or \"es\""},
      {"[{\"shot\": \"a.jpg\"}]", 0, ".png"},
      {"[{\"edit\": \"a.json\"}]", 0, "one of \"replace\" and \"text\""},
      {"[{\"edit\": \"a.json\", \"text\": \"\", \"replace\": [\"a\", \"b\"]}]", 0, "one of"},
      {"[{\"edit\": \"a.json\", \"replace\": [\"\", \"b\"]}]", 0, "OLD a non-empty text"},
      {"[{\"edit\": \"a.json\", \"replace\": \"b\"}]", 0, "[OLD, NEW]"},
      {"[{\"snapshot\": \"\"}]", 0, "non-empty text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      ParseScript(c.script);
      // The checks sit in the catch block, so without this line a wrongly accepted script would
      // pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.index(), c.index);
      const std::string message = e.what();
      EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
      if (c.index >= 0) {
        // rfind from position 0 can only match at the start, so the message must begin with "step
        // 1: " for index 1.
        EXPECT_EQ(message.rfind("step " + std::to_string(c.index) + ": ", 0), 0u) << message;
      }
    }
  }
}

// The same exception type as for a bad script, so one catch serves both.
TEST(ScriptTest, AMissingFileIsAScriptError) {
  EXPECT_THROW(ReadScript("/nonexistent/steps.json"), ScriptError);
}

}  // namespace
}  // namespace KeloApp
