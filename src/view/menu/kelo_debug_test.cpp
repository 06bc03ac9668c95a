// The debug panel over a real game core built from a small configuration: the report of a known
// state line by line, and a card forced through the panel's input field by real key events.
#include "view/menu/kelo_debug.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/card_states.h"
#include "game/character_state.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_state.h"
#include "platform/input_field.h"
#include "platform/text.h"
#include "platform/ui_test_support.h"
#include "view/flow/flow_test_support.h"
#include "view/flow/game_events.h"
#include "view/flow/game_manager.h"
#include "view/menu/debug_report.h"

namespace ZeltViewGraphics::testing {
namespace {

// The flow's game, where the mayor's "0" also moves ex by +5 and starts the ex decrease for
// three rounds, every round passes 100 days, and the clerk's c2 predicts +5 on ex for "0" and a
// random an for "1"; the reboot logs have their indicator branches.
json DebugDocument() {
  json doc = GameDocument();
  for (json& card : doc["Cards"]) {
    if (card["CardID"] == "c1") {
      card["ResponseRules"].push_back({{"ResponseIDs", {"0"}},
                                       {"Class", "AlterIndicatorRule"},
                                       {"Parameters", {{"Indicators", {"ex"}}, {"Values", {5}}}}});
      card["ResponseRules"].push_back({{"ResponseIDs", {"0"}},
                                       {"Class", "EnableEffectRule"},
                                       {"Parameters", {{"Effects", {"ex.dec"}}}}});
    }
    if (card["CardID"] == "c2") {
      card["ResponseRules"].push_back({{"ResponseIDs", {"0"}},
                                       {"Class", "AlterIndicatorRule"},
                                       {"Parameters", {{"Indicators", {"ex"}}, {"Values", {5}}}}});
      card["ResponseRules"].push_back(
          {{"ResponseIDs", {"1"}},
           {"Class", "RandomlyAlterIndicatorRule"},
           {"Parameters", {{"Indicators", {"an"}}, {"MinValue", -3}, {"MaxValue", 3}}}});
    }
  }
  doc["RoundRules"] = json::array({{{"Class", "IncreaseDaysRule"}, {"Parameters", {{"MinDays", 100}, {"MaxDays", 100}}}},
                                   {{"Class", "IncreaseRoundRule"}}});
  json& states = doc["States"];
  states.push_back({{"StateID", "Effects.ex"}});
  states.push_back({{"StateID", "Effects.gl"}});
  for (const char* effect : {"inc", "dec", "freeze", "safe"})
    states.push_back({{"StateID", std::string("Effects.ex.") + effect},
                      {"Class", "AlterEffectState"},
                      {"Parameters", {{"MaxRounds", 3}}}});
  states.push_back({{"StateID", "Effects.gl.pred"}, {"Class", "EffectState"}, {"Parameters", {{"MaxLevel", 2}}}});
  states.push_back({{"StateID", "Log.Reboot.ex"}, {"Class", "Log"}, {"Parameters", {{"IsContainer", true}}},
                    {"AutoChild", {{"Class", "Log"}}}, {"DefaultSet", {"over", "under"}}});
  return doc;
}

// The flow's game scene with the debug panel under the canvas: a text, an input field that
// submits to ReadInputFieldText, and a close button that hides the panel.
json DebugScene() {
  json scene = GameScene();
  for (json& object : scene["objects"]) {
    if (object["name"] == "Places") {
      json components = json::array();
      for (const json& c : object["components"])
        if (c["type"] != "KeloDebug") components.push_back(c);
      object["components"] = components;
    }
    if (object["name"] == "Flow") object["components"][0]["keloDebug"] = "UI/Debug";
    if (object["name"] == "UI") {
      json field = Ui("Input",
                      {{{"type", "Image"}},
                       {{"type", "InputField"},
                        {"textComponent", "./Text"},
                        {"onSubmit", {{{"target", "UI/Debug"}, {"operation", "ReadInputFieldText"}}}}}},
                      {TextObject("Text")});
      field["rect"] = {{"anchorMin", {0.5, 0.9}}, {"anchorMax", {0.5, 0.9}}, {"size", {600, 100}}};
      json close = Ui("Close", {{{"type", "Image"}},
                                {{"type", "Button"},
                                 {"onClick", {{{"target", "UI/Debug"}, {"operation", "SetActive"}, {"argument", false}}}}}});
      close["rect"] = {{"anchorMin", {0.9, 0.9}}, {"anchorMax", {0.9, 0.9}}, {"size", {100, 100}}};
      json panel = Ui("Debug",
                      {{{"type", "KeloDebug"},
                        {"inputField", "./Input"},
                        {"outputField", "./Report"},
                        {"debugCloseBtn", "./Close"}}},
                      {field, close, TextObject("Report")}, false);
      panel["rect"] = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}};
      object["children"].push_back(panel);
    }
  }
  return scene;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class KeloDebugTest : public FlowTest {
 protected:
  KeloDebugTest() {
    ZeltUtility::WriteConfigurationAsset(DebugDocument(), content.root() / "conf.txt", "WQTB");
    ZeltCardKeloGame::KeloGameRule::Rand().Seed(17);
    ZeltCardKeloGame::KeloGameState::Rand().Seed(17);
  }
  void LoadGame() {
    content.WriteScene("game", DebugScene());
    engine.scenes().Load("game");
    ASSERT_TRUE(RunUntil([&] { return Get<GameManager>("Flow").ready(); }));
  }
  KeloDebug& debug() { return Get<KeloDebug>("UI/Debug"); }
  // A frame with these SDL events.
  void FrameWith(std::initializer_list<SDL_Event> events) {
    engine.scheduler().WaitForWorkers();
    Kelo::Platform::Testing::Frame(engine, events, kFrameMs);
  }
  void Tap(Kelo::Platform::Vec2 p) {
    FrameWith({Kelo::Platform::Testing::MouseButton(true, p)});
    FrameWith({Kelo::Platform::Testing::MouseButton(false, p)});
  }
};

TEST_F(KeloDebugTest, TheReportOfAKnownStateHasItsLinesInOrder) {
  LoadGame();
  EXPECT_NE(debug().output().find("Card: c1, Character: mayor:"), std::string::npos)
      << "the report of the first card is there before any answer";
  ZeltEventSystem::GameEvents::current->CardAnswerConfirm("0");
  ASSERT_TRUE(RunUntil([&] { return Journaled("Loaded c2"); }));
  Run(100);
  const std::string report = debug().output();
  EXPECT_EQ(Get<Kelo::Platform::Text>("UI/Debug/Report").text(), report);
  EXPECT_EQ(report, BuildDebugReport(keeper())) << "rebuilt on the new card";
  const std::vector<std::string> lines = Lines(report);

  // The blocks in their order: past, current, act 0 (the only act so far), reboot, round.
  std::vector<std::string> headings;
  for (const auto& line : lines)
    if (line.starts_with("<b><color=#FFAE3E>")) headings.push_back(line);
  const auto heading = [](const std::string& title) {
    return "<b><color=#FFAE3E><align=center>" + title + "</align></color></b>";
  };
  EXPECT_EQ(headings, (std::vector<std::string>{heading("Past Global Stats:"), heading("Current Global Stats:"),
                                                heading("Act 0 Stats:"), heading("Reboot Stats:"),
                                                heading("Round Stats:")}));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "") << "each heading opens with a line break";

  // The current match: 100 days, ex moved once to 45 on day 0.
  const std::vector<std::string> current{
      "",
      heading("Current Global Stats:"),
      "  Start: day 0 (year 2050) - End: day 100 (year 2050) - Duration: 100 days (0 years)",
      " <b><color=#58F1BA>Reboot Count: 0</color></b>",
      "    ex: 0 (over: 0 - under: 0)",
      "    an: 0 (over: 0 - under: 0)",
      "    ai: 0 (over: 0 - under: 0)",
      "    misc: 0",
      " <b><color=#58F1BA>Indicator Changes: 0</color></b>",
      "    ex: 0", "    an: 0", "    ai: 0", "    law: 0",
      " <b><color=#58F1BA>Indicator Entries: 1</color></b>",
      "    ex: 1", "    an: 0", "    ai: 0", "    law: 0",
      " <b><color=#58F1BA>Indicator Averages: 23</color></b>",
      "    ex: 45", "    an: 50", "    ai: 60", "    law: 1",
      " <b><color=#58F1BA>Quiz Correct Answers:</color></b> 0",
      " <b><color=#58F1BA>Missions:</color></b>  (0)",
      " <b><color=#58F1BA>Characters:</color></b>  (0)",
      " <b><color=#58F1BA>Achievements:</color></b>  (0)",
      ""};
  const auto at = std::find(lines.begin(), lines.end(), heading("Current Global Stats:"));
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(std::vector<std::string>(at - 1, std::min(lines.end(), at - 1 + static_cast<long>(current.size()))),
            current);

  // After the blocks: the clerk's predictions, the effects, the basic information.
  const std::vector<std::string> tail{
      "",
      "Predictions ex:",
      "  Response 0: 50",
      "Predictions an:",
      "  Response 1: random",
      "<b><color=#58F1BA> Effects:</color></b>",
      "  ex : inc=OFF, dec=3, safe=OFF, freeze=OFF, ",
      "  an : inc=OFF, dec=OFF, safe=OFF, freeze=OFF, ",
      "  ai : inc=OFF, dec=OFF, safe=OFF, freeze=OFF, ",
      "  gl : pred=OFF (lvl 0), ",
      "",
      "<color=#58FFFE>Match: 0 - Act: 0 - Days: 100 - Year: 2050 - Round: 2</color>",
      "<color=#58FFFE>ex = 45, an = 50, ai = 60, law = 1</color>",
      "<color=#58FFFE>Card: c2, Character: clerk:, Responses: 0,1</color>",
      ""};
  ASSERT_GE(lines.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
  EXPECT_TRUE(report.ends_with("</color>\n\n")) << "a final line break after the last line";
}

TEST_F(KeloDebugTest, BlockedResponsesAndTheCharactersStyleAreListed) {
  LoadGame();
  auto& state = *keeper().GetGameState();
  state.Card("c1")->BlockedResponses.Add("2");
  state.Card("c1")->BlockedResponses.Add("3");
  state.Character("mayor")->SetStyle("young", false);
  // The running keeper caches the table card's blocked set: a fresh one over the same core
  // reads it again.
  ZeltController::CoreKeeper fresh(saves);
  fresh.SetCoreAttributes(keeper().GetGameService(), keeper().GetGameState());
  const std::string report = BuildDebugReport(fresh);
  EXPECT_NE(report.find("\n\nBlocked Responses: 2, 3\nPredictions ex:"), std::string::npos)
      << report;
  EXPECT_NE(report.find("Card: c1, Character: mayor:young, Responses: 0,1,2,3</color>"), std::string::npos);
}

SDL_Event Typed(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
  return e;
}
SDL_Event Enter() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RETURN;
  return e;
}

TEST_F(KeloDebugTest, ACardTypedIntoThePanelIsDealtNext) {
  LoadGame();
  Object("UI/Debug").SetActive(true);
  const Kelo::Platform::Vec2 field{540, 192};  // the input field's centre on the screen
  Tap(field);
  auto& input = Get<Kelo::Platform::InputField>("UI/Debug/Input");
  ASSERT_TRUE(input.isFocused());

  // Nothing but spaces: nothing is forced, the panel stays.
  FrameWith({Typed("  "), Enter()});
  Run(500);
  EXPECT_EQ(TableCard(), "c1");
  EXPECT_TRUE(Object("UI/Debug").activeSelf());

  // A card the pool does not hold: nothing is played, the text stays to be mended.
  input.SetText("");
  Tap(field);
  FrameWith({Typed("d9"), Enter()});
  Run(500);
  EXPECT_EQ(TableCard(), "c1");
  EXPECT_EQ(input.text(), "d9");
  EXPECT_TRUE(Object("UI/Debug").activeSelf());
  EXPECT_EQ(log.Count(ZeltUtility::LogLevel::Warning, "No card \"d9\" to force"), 1u);
  EXPECT_EQ(log.Count(ZeltUtility::LogLevel::Information, "Card ID: c1 -  Answer:"), 0u);

  // The dice card, which no answer of c1 would lead to without it.
  input.SetText("");
  Tap(field);
  FrameWith({Typed(" d"), Typed("1 ")});
  EXPECT_EQ(input.text(), " d1 ");
  FrameWith({Enter()});
  EXPECT_EQ(input.text(), "") << "the input is cleared";
  EXPECT_FALSE(Object("UI/Debug").activeSelf()) << "the panel's close button was pressed";
  ASSERT_TRUE(RunUntil([&] { return Journaled("Loaded d1"); }));
  EXPECT_EQ(TableCard(), "d1");
  EXPECT_TRUE(Journaled("StartDice"));
  EXPECT_EQ(log.Count(ZeltUtility::LogLevel::Information, "Card ID: c1 -  Answer:"), 1u)
      << "played as an answer without a response";
  Run(100);
  EXPECT_NE(debug().output().find("Card: d1, Character: clerk:, Responses: 0,1</color>"), std::string::npos)
      << "the report follows the forced card";
}

TEST_F(KeloDebugTest, AConfigurationExportThatFailsIsLoggedAsAnError) {
  LoadGame();
  debug().GenerateConfigBinary();  // the content has no plain configuration to export
  Run(200);
  EXPECT_EQ(log.Count(ZeltUtility::LogLevel::Error, "The configuration could not be exported: "), 1u);
  EXPECT_EQ(log.Count(ZeltUtility::LogLevel::Information, "Find the config file in"), 0u);
}

}  // namespace
}  // namespace ZeltViewGraphics::testing
