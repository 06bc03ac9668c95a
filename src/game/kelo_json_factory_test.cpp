#include "game/kelo_json_factory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "engine/engine_classes.h"
#include "game/card_table_state.h"
#include "game/game_classes.h"
#include "game/game_test_support.h"
#include "game/history_state.h"
#include "game/indicator_state.h"
#include "game/kelo_binary_factory.h"
#include "game/kelo_cards.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "reflect/graph_io.h"

namespace ZeltCardKeloGame {
namespace {

using ZeltCardGameEngine::GameStatePtr;
using ZeltUtility::ConfigError;

// Moves an indicator by a random amount in [0, Spread) plus Value; predicts the rate.
class NudgeRule : public KeloGameRule {
  KELO_REFLECTABLE()
 public:
  using KeloGameRule::KeloGameRule;
  std::string Indicator;
  int Value = 0;
  int Spread = 1;

 protected:
  void RuleLogic() override { GameState()->Indicator(Indicator)->AlterRate(Value + Rand().Next(Spread)); }
  void OnPredictionExecution() override {
    RealState()->Indicator(Indicator)->AddPrediction(ResponseID(), PredictionState()->Indicator(Indicator)->Rate);
  }
};
const ZeltUtility::ClassInfo& NudgeRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<NudgeRule>("Test.NudgeRule", ZeltUtility::ClassKind::Rule,
                                           &KeloGameRule::StaticClassInfo())
          .Field("Indicator", &NudgeRule::Indicator)
          .Field("Value", &NudgeRule::Value)
          .Field("Spread", &NudgeRule::Spread)
          .RuleFactory()
          .Build();
  return info;
}

const ZeltUtility::ClassRegistry& Registry() {
  static const ZeltUtility::ClassRegistry registry =
      testing::GameClassesWith({&testing::RotateDealRule::StaticClassInfo(), &NudgeRule::StaticClassInfo()});
  return registry;
}

// A small but complete document: a pool with tags, three cards, a cycling deal, two
// indicators with logs, a card table, history and a past history.
Json Document() {
  return Json::parse(R"({
    "Default": {"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool", "CardClass": "KeloGame",
                "StateClass": "KeloGame", "RuleClass": "Test.Nudge", "ConditionClass": "CardSeen",
                "RootState": {"Class": "KeloRoot"}},
    "CardPool": {"Parameters": {"QuizTag": "q"}},
    "Cards": [
      {"CardID": "a", "Parameters": {"Character": "mayor", "Tags": ["t"]},
       "ResponseRules": [{"ResponseIDs": ["0", 1], "Parameters": {"Indicator": "ex", "Value": 5, "Spread": 3}},
                         {"ResponseIDs": ["1"], "Parameters": {"Indicator": "an", "Value": -7}}]},
      {"CardID": "b", "Class": "Quiz", "Parameters": {"Acts": [0]},
       "ResponseRules": [{"ResponseIDs": ["0"], "Parameters": {"Indicator": "an", "Value": 2}}]},
      {"CardID": 7, "DeckRules": [{"ResponseIDs": ["ignored"], "Parameters": {"Indicator": "ex"}}]}
    ],
    "DealRules": [{"Class": "Test.RotateDeal", "Parameters": {"Cards": ["a", "b"], "BreakSignal": 1}}],
    "States": [
      {"StateID": "CardTable", "Class": "CardTable", "Parameters": {"MaxFrozenDeckCards": 2}},
      {"StateID": "History", "Class": "History", "Parameters": {"Year": 2050}},
      {"StateID": "Indicators", "AutoChild": {"Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
       "DefaultSet": ["ex"]},
      {"StateID": "Indicators.an", "CloneFrom": "Indicators.ex", "Class": "Indicator", "Parameters": {"rate": 30}},
      {"StateID": "Log", "Class": "Log", "Parameters": {"IsContainer": true}},
      {"StateID": "Log.Indicators", "Class": "Log", "Parameters": {"IsContainer": true},
       "AutoChild": {"Class": "IndicatorLog"}},
      {"StateID": "Cards", "AutoChild": {"Class": "Card"}},
      {"StateID": "CardCollections", "AutoChild": {"Class": "CardCollection"}, "Parameters": {"DeepAutoChild": true}},
      {"StateID": "Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "PastHistory", "Class": "PastHistory"}
    ]
  })");
}

TEST(KeloJsonFactory, BuildsCardsRulesAndStatesByName) {
  KeloJsonFactory factory(Document(), &Registry());
  KeloGameService service(factory, nullptr);
  auto root = service.GameState();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->ID(), "root");

  auto pool = std::dynamic_pointer_cast<KeloCardPool>(service.GetCardDealer()->GetGameContext()->GetCardPool());
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->QuizTag(), "q");
  EXPECT_EQ(pool->GetCardIDs(), (std::vector<std::string>{"a", "b", "7"})) << "numbers read as text";
  auto a = std::dynamic_pointer_cast<KeloGameCard>(pool->GetCard("a"));
  ASSERT_TRUE(a) << "no Class: the default card class plus \"Card\"";
  EXPECT_EQ(a->Character, "mayor");
  EXPECT_EQ(a->Responses.Items(), (std::vector<std::string>{"0", "1"}));
  auto b = std::dynamic_pointer_cast<QuizCard>(pool->GetCard("b"));
  ASSERT_TRUE(b) << "\"Quiz\" is a QuizCard";
  EXPECT_EQ(b->Tags, (std::vector<std::string>{"q"})) << "the category tag from the pool's tags";

  auto registry = service.GetCardDealer()->GetRuleRegistry();
  EXPECT_EQ(registry->Count(), 6) << "one deal, 2 + 1 + 1 response rules, one deck rule";
  auto r0 = registry->GetResponseRules("a", "0");
  auto r1 = registry->GetResponseRules("a", "1");
  ASSERT_TRUE(r0 && r1);
  EXPECT_NE(r0->front(), r1->front()) << "one rule object per response ID";
  ASSERT_TRUE(registry->GetDeckRules("7"));
  EXPECT_EQ(registry->GetDeckRules("7")->front()->ResponseID(), "");

  // The first round dealt "a" and predicted its responses.
  EXPECT_EQ(root->CardTable()->TableCard, "a");
  auto ex = root->Indicator("ex");
  auto an = root->Indicator("an");
  ASSERT_TRUE(ex && an);
  EXPECT_EQ(ex->Rate, 50);
  EXPECT_EQ(an->Rate, 30) << "a key in another case matches the property";
  EXPECT_TRUE(ex->Predictions.Find("0"));
  EXPECT_EQ(an->Predictions.Find("1")->value(), 23);

  EXPECT_EQ(&an->DefaultParameters(), &ex->DefaultParameters()) << "a copy shares its source's name set";
  EXPECT_TRUE(ex->DefaultParameters().Contains("Rate"));
  EXPECT_EQ(root->Get("Indicators.zz")->GetClassInfo().ShortName(), "IndicatorState") << "the template";
}

TEST(KeloJsonFactory, DefaultsComeBackAfterRestore) {
  KeloJsonFactory factory(Document(), &Registry());
  KeloGameService service(factory, nullptr);
  auto root = service.GameState();
  service.CatchResponse("a", "1");
  auto an = root->Indicator("an");
  EXPECT_EQ(an->Rate, 23);
  an->MinRate = 10;
  root->History()->Days = 800;
  root->RestoreDefault();
  EXPECT_EQ(an->Rate, 30) << "configured in another case, restored all the same";
  EXPECT_EQ(an->MinRate, 0) << "from the template's snapshot";
  EXPECT_EQ(root->History()->Year(), 2050);
  EXPECT_EQ(root->CardTable()->MaxFrozenDeckCards, 2);
  EXPECT_TRUE(root->CardTable()->TableCard.empty()) << "not a parameter: back to its reset value";
}

TEST(KeloJsonFactory, MergesDocuments) {
  Json first = Json::parse(R"({"Default": {"Namespace": "A", "CardClass": "X"}, "Cards": [{"CardID": "1"}],
                               "States": [{"StateID": "s"}]})");
  Json second = Json::parse(R"({"Default": {"Namespace": "B", "CardClass": null}, "Cards": [{"CardID": "2"}],
                                "Extra": 3})");
  Json merged = KeloJsonFactory::Merge({first, second});
  EXPECT_EQ(merged["Default"]["Namespace"], "B");
  EXPECT_EQ(merged["Default"]["CardClass"], "X") << "a later null is ignored";
  EXPECT_EQ(merged["Cards"].size(), 2u);
  EXPECT_EQ(merged["Cards"][1]["CardID"], "2");
  EXPECT_EQ(merged["States"].size(), 1u);
  EXPECT_EQ(merged["Extra"], 3);
}

TEST(KeloJsonFactory, WithoutStatesTheRootStaysPlain) {
  KeloJsonFactory factory(Json::parse(R"({"Default": {"RootState": {"Class": "ZeltCardKeloGame.KeloRootState"}}})"),
                          &Registry());
  auto root = factory.CreateGameState();
  EXPECT_EQ(root->GetClassInfo().QualifiedName(), "ZeltCardGameEngine.GameState");
  EXPECT_EQ(root->ID(), "root");
}

TEST(KeloJsonFactory, DefaultSetTakesTheDeepAutoChildOfBeforeTheParameters) {
  KeloJsonFactory factory(Json::parse(R"({"Default": {"Namespace": "ZeltCardKeloGame", "StateClass": "KeloGame"},
    "States": [{"StateID": "Tasks", "AutoChild": {}, "DefaultSet": ["a", "b"], "Parameters": {"DeepAutoChild": true}}]})"),
                          &Registry());
  auto root = factory.CreateGameState();
  auto tasks = root->Get("Tasks");
  EXPECT_EQ(tasks->Count(), 2);
  EXPECT_FALSE(tasks->Get("a")->DeepAutoChild) << "created before the node's own parameters";
  EXPECT_TRUE(tasks->Get("c")->DeepAutoChild);
  EXPECT_EQ(tasks->Get("c.d"), tasks->Get("c")->Get("d")) << "later children create at any depth";
}

TEST(KeloJsonFactory, ErrorsNameThePlace) {
  struct Case {
    const char* document;
    const char* message;
  };
  const Case cases[] = {
      {R"({"Cards": [{"Class": "ZeltCardKeloGame.KeloGameCard"}]})", "Cards[0].CardID: missing"},
      {R"({"Default": {"Namespace": "ZeltCardKeloGame"}, "Cards": [{"CardID": "c", "Class": "KeloGame",
          "ResponseRules": [{"Class": "Test.NudgeRule"}, {"Class": "Test.NudgeRule"}]}]})",
       "Cards[0].ResponseRules[0].ResponseIDs: missing"},
      {R"({"Cards": [{"CardID": "c"}]})", "Cards[0].Class: missing, and \"Default\".\"CardClass\" is not given"},
      {R"({"Cards": [{"CardID": "c", "Class": "Nope", "Parameters": {}}]})",
       "Cards[0].Class: \"NopeCard\" is not a card class"},
      {R"({"Default": {"Namespace": "ZeltCardKeloGame"}, "Cards": [{"CardID": "c", "Class": "IndicatorState", "Parameters": {}}]})",
       "Cards[0].Class: \"IndicatorStateCard\" is not a card class"},
      {R"({"Default": {"Namespace": "ZeltCardKeloGame"}, "States": [{"StateID": "x", "Class": "Log"}],
          "InitRules": [{"Class": "Test.Nudge", "Conditions": [{"Class": "Test.RotateDealRule"}]}]})",
       "InitRules[0].Conditions[0].Class: \"Test.RotateDealRuleCondition\" is not a condition class"},
      {R"({"Default": {"Namespace": "ZeltCardKeloGame", "StateClass": "KeloGame"},
          "States": [{"StateID": "a"}, {"StateID": "Foo.b"}]})",
       "States[1].StateID: parent \"Foo\" not found"},
      {R"({"Default": {"Namespace": "ZeltCardKeloGame", "StateClass": "KeloGame"},
          "States": [{"StateID": "a", "CloneFrom": "nope"}]})",
       "States[0].CloneFrom: \"nope\" not found"},
      {R"({"Default": {"Namespace": "ZeltCardKeloGame"}, "States": [{"StateID": "i", "Class": "Indicator",
          "Parameters": {"Rate": "high"}}]})",
       "States[0].Parameters.Rate: expected an integer, found a string \"high\""},
      {R"({"Default": {"Namespace": "ZeltCardKeloGame"}, "States": [{"StateID": "i", "Class": "KeloRule"}]})",
       "States[0].Class: \"KeloRuleState\" is not a state class"},
      {R"({"Default": {"Namespace": "ZeltCardKeloGame"}, "InitRules": [{"Class": "KeloGameRule", "Parameters": {}}]})",
       "InitRules[0].Class: \"KeloGameRule\" is abstract"},
      {R"({"Default": {"Namespace": "ZeltCardKeloGame"}, "States": [{"StateID": "i", "Class": "CardSeenCondition"}]})",
       "States[0].Class: \"CardSeenConditionState\" is not a state class"},
  };
  for (const Case& c : cases) {
    try {
      KeloJsonFactory factory(Json::parse(c.document), &Registry());
      KeloGameService service(factory, nullptr);
      ADD_FAILURE() << "accepted: " << c.document;
    } catch (const ConfigError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
  std::istringstream broken("{\"Cards\": [\n  {\"CardID\": }]}");
  try {
    KeloJsonFactory::Parse(broken, "game.json");
    ADD_FAILURE();
  } catch (const ConfigError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("game.json: parse error at line 2", 0), 0u) << e.what();
  }
}

// Merging and building walk the document recursively: a deep document is refused when it is
// read, before it can run the stack out, and one within the limit merges.
TEST(KeloJsonFactory, DocumentsNestedTooDeeplyAreRefusedWhenRead) {
  const std::size_t levels = 100'000;
  std::string objects = "{\"Cards\": ";
  for (std::size_t i = 0; i < levels; ++i) objects += "{\"a\": ";
  objects += "1" + std::string(levels + 1, '}');
  for (const std::string& text : {"{\"Cards\": " + std::string(levels, '[') + std::string(levels, ']') + "}", objects}) {
    std::istringstream in(text);
    try {
      KeloJsonFactory::Merge({KeloJsonFactory::Parse(in, "deep.json")});
      ADD_FAILURE() << "accepted";
    } catch (const ConfigError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("deep.json: JSON nested deeper than 512 levels", 0), 0u) << e.what();
    }
  }
  std::istringstream fine("{\"Cards\": " + std::string(500, '[') + std::string(500, ']') + "}");
  EXPECT_EQ(KeloJsonFactory::Merge({KeloJsonFactory::Parse(fine, "fine.json")})["Cards"].size(), 1u);
}

// The copy features multiply what a document writes: a chain of copies of an ancestor
// doubles the tree with every object, and a response rule is made once per response with
// all its conditions. The build stops at the object that would cross the limit, before
// making the copies.
TEST(KeloJsonFactory, DocumentsThatMultiplyIntoTooManyObjectsAreRejected) {
  const std::string head = R"({"Default": {"Namespace": "ZeltCardKeloGame", "StateClass": "KeloGame"}, )";
  auto doublings = [&](int count) {
    std::string states = R"({"StateID": "a"})";
    for (int i = 0; i < count; ++i)
      states += R"(, {"StateID": "a.n)" + std::to_string(i) + R"(", "CloneFrom": "a"})";
    return head + R"("States": [)" + states + "]}";
  };
  auto list = [](size_t count, const std::string& item) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += (i ? ", " : "") + item;
    return "[" + out + "]";
  };
  const std::string limit = std::to_string(KeloJsonFactory::kMaxStateNodes);
  static_assert(KeloJsonFactory::kMaxStateNodes == KeloJsonFactory::kMaxRuleObjects);
  struct Case {
    std::string document;
    std::string message;
  };
  const Case cases[] = {
      // After n copies "a" holds 2^n nodes; the 17th copy would make 131,072.
      {doublings(40), "States[17].CloneFrom: would make more than " + limit + " state nodes"},
      {head + R"("States": [{"StateID": "t", "AutoChild": {}, "DefaultSet": )" +
           list(KeloJsonFactory::kMaxStateNodes, "\"d\"") + "}]}",
       "States[0].AutoChild: would make more than " + limit + " state nodes"},
      // 400 responses times a rule with 250 conditions: 100,400 objects.
      {head + R"("Cards": [{"CardID": "c", "Class": "KeloGame", "ResponseRules": [{"Class": "Test.Nudge",
          "ResponseIDs": )" + list(400, "\"0\"") + R"(, "Conditions": )" + list(250, R"({"Class": "CardSeen"})") + "}]}]}",
       "Cards[0].ResponseRules[0]: would make more than " + limit + " rules and conditions"},
      {head + R"("InitRules": )" + list(KeloJsonFactory::kMaxRuleObjects / 2 + 1, R"({"Class": "Test.Nudge",
          "Conditions": [{"Class": "CardSeen"}]})") + "}",
       "InitRules[50000]: would make more than " + limit + " rules and conditions"},
  };
  for (const Case& c : cases) {
    try {
      KeloJsonFactory factory(Json::parse(c.document), &Registry());
      KeloGameService service(factory, nullptr);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ConfigError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }

  // Just below the limit the copies are made in full.
  KeloJsonFactory factory(Json::parse(doublings(16)), &Registry());
  auto root = factory.CreateGameState();
  EXPECT_EQ(root->Get("a")->DeepCount(), 1 << 16);
}

TEST(KeloJsonFactory, UnknownClassesWithoutParametersAreLeftOut) {
  KeloJsonFactory factory(Json::parse(R"({"Default": {"Namespace": "ZeltCardKeloGame"}, "Cards": [
      {"CardID": "a", "Class": "Nope"}, {"CardID": "b", "Class": "KeloGame"}],
      "RoundRules": [{"Class": "Nope"}]})"),
                          &Registry());
  ZeltCardGameEngine::GameService service(factory, nullptr);
  auto pool = service.GetCardDealer()->GetGameContext()->GetCardPool();
  EXPECT_EQ(pool->GetCardIDs(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(service.GetCardDealer()->GetRuleRegistry()->Count(), 0);
}

// Played, persisted, restored: the restored engine plays on exactly as the original.
TEST(KeloBinaryFactory, RestoredEnginePlaysOnLikeTheOriginal) {
  KeloGameRule::Rand().Seed(11);
  KeloGameState::Rand().Seed(12);
  KeloJsonFactory json(Document(), &Registry());
  KeloGameService original(json, nullptr);
  for (const char* r : {"0", "1", "0"}) original.CatchResponse(original.GameState()->CardTable()->TableCard, r);

  std::string bytes = SerializeCardDealer(*original.GetCardDealer());
  const auto ruleRand = KeloGameRule::Rand().GetState();
  const auto stateRand = KeloGameState::Rand().GetState();
  KeloBinaryFactory binary(bytes, &Registry());
  KeloGameService restored(binary, nullptr);
  EXPECT_EQ(ZeltCardGameEngine::DumpState(*restored.GameState()), ZeltCardGameEngine::DumpState(*original.GameState()));

  auto play = [](KeloGameService& s) {
    for (const char* r : {"1", "0", "0", "1", "0"}) s.CatchResponse(s.GameState()->CardTable()->TableCard, r);
    return ZeltCardGameEngine::DumpState(*s.GameState());
  };
  const auto expected = play(original);
  KeloGameRule::Rand().SetState(ruleRand);
  KeloGameState::Rand().SetState(stateRand);
  EXPECT_EQ(play(restored), expected);

  // Shared templates and name sets are shared again after the restore.
  auto root = restored.GameState();
  EXPECT_EQ(&root->Indicator("ex")->DefaultParameters(), &root->Indicator("an")->DefaultParameters());
  auto made = root->Indicator("new");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Rate, 50);
  auto other = restored.GetCardDealer()->GetGameContext()->GetPredictionState();
  ASSERT_TRUE(other);
  EXPECT_EQ(other->Get("Indicators")->AutoChildState(), root->Get("Indicators")->AutoChildState());

  // With a saved tree, the restored dealer runs on that tree and plays nothing.
  KeloBinaryFactory again(bytes, &Registry());
  auto saved = std::make_shared<KeloRootState>("root");
  KeloGameService resumed(again, saved);
  EXPECT_EQ(resumed.GameState(), saved);
}

// The persisted engine as start-up uses it: the state tree beside the engine is read only when
// no saved tree takes its place.
std::string LittleEndian(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  return out;
}

std::string Container(uint64_t format, const std::vector<std::string>& parts) {
  std::string out = "KELOENGN" + LittleEndian(format, 4);
  for (const std::string& part : parts) out += LittleEndian(part.size(), 8) + part;
  return out;
}

// The parts of a persisted engine (the layout is checked by the factory's own tests below).
std::vector<std::string> Parts(const std::string& bytes) {
  std::vector<std::string> parts;
  for (size_t at = 12; at < bytes.size();) {
    uint64_t length = 0;
    for (int i = 0; i < 8; ++i) length |= uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    parts.push_back(bytes.substr(at + 8, length));
    at += 8 + length;
  }
  return parts;
}

TEST(KeloBinaryFactory, ASavedTreeReplacesThePersistedOneUnread) {
  KeloJsonFactory json(Document(), &Registry());
  KeloGameService original(json, nullptr);
  original.CatchResponse(original.GameState()->CardTable()->TableCard, "0");
  std::string bytes = SerializeCardDealer(*original.GetCardDealer());
  // Damage the state tree's own header (the last part): the engine before it stays sound.
  const size_t stateAt = bytes.size() - ZeltUtility::WriteGraph(*original.GameState()).size();
  ASSERT_EQ(bytes.substr(stateAt, 8), "KELOGRPH");
  bytes[stateAt] = 'X';

  KeloBinaryFactory resuming(bytes, &Registry());
  auto saved = std::make_shared<KeloRootState>("root");
  KeloGameService resumed(resuming, saved);
  EXPECT_EQ(resumed.GameState(), saved);
  EXPECT_FALSE(resumed.GetCardDealer()->GetGameContext()->GetPredictionState()) << "no stale prediction tree";

  KeloBinaryFactory fresh(bytes, &Registry());
  EXPECT_THROW(KeloGameService(fresh, nullptr), ZeltUtility::GraphError);
}

TEST(KeloBinaryFactory, ReadsTheSingleGraphAndRefusesDamagedContainers) {
  KeloJsonFactory json(Document(), &Registry());
  KeloGameService original(json, nullptr);
  const auto& dealer = *original.GetCardDealer();
  const std::string engine = ZeltUtility::WriteGraph(dealer);  // with its trees inside
  const std::string state = ZeltUtility::WriteGraph(*original.GameState());

  KeloBinaryFactory single(engine, &Registry());
  KeloGameService restored(single, nullptr);
  EXPECT_EQ(ZeltCardGameEngine::DumpState(*restored.GameState()), ZeltCardGameEngine::DumpState(*original.GameState()));

  const std::string sound = SerializeCardDealer(dealer);
  const std::vector<std::string> parts = Parts(sound);
  ASSERT_EQ(parts.size(), 3u);
  const std::string& apart = parts[0];  // the engine without its trees and its per-card pages
  const std::string& page = parts[1];
  ASSERT_EQ(parts[2], state);
  std::string longEngine = sound;
  longEngine.replace(12, 8, LittleEndian(sound.size(), 8));
  std::string badPage = page;
  badPage[0] = 'X';
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"another header", "KELOXXXX" + sound.substr(8)},
      {"an unknown format", Container(3, parts)},
      {"cut in the header", sound.substr(0, 10)},
      {"cut in the engine", sound.substr(0, 40)},
      {"an engine longer than the data", longEngine},
      {"cut in the card pages", sound.substr(0, 20 + apart.size() + 8 + page.size() / 2)},
      {"cut before the state tree", sound.substr(0, sound.size() - state.size() - 3)},
      {"bytes after the state tree", sound + "x"},
      {"a tree inside the engine too", Container(2, {engine, page, state})},
      {"no state tree", Container(2, {apart, page, ""})},
      {"damaged card pages", Container(2, {apart, badPage, state})},
      {"format 1 with three parts", Container(1, parts)},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(KeloBinaryFactory(c.bytes, &Registry()), ZeltUtility::GraphError);
  }
}

// The per-card pages are read card by card once the match reaches each card; an engine
// persisted with the pages inside its graph (format 1) is read whole, and both play as the
// original does.
TEST(KeloBinaryFactory, RestoresTheCardPagesCardByCardAndReadsTheOlderFormat) {
  KeloJsonFactory json(Document(), &Registry());
  KeloGameService original(json, nullptr);
  const auto& dealer = *original.GetCardDealer();
  const std::vector<std::string> parts = Parts(SerializeCardDealer(dealer));
  std::string inside;  // the engine graph as format 1 wrote it: the pages inside, no trees
  {
    ZeltUtility::GraphWriter writer(inside);
    writer.WriteAsNull(dealer.GetGameContext()->GetRealState().get());
    writer.WriteAsNull(dealer.GetGameContext()->GetPredictionState().get());
    writer.WriteObject(&dealer);
  }
  KeloBinaryFactory deferred(Container(2, parts), &Registry());
  KeloBinaryFactory whole(Container(1, {inside, parts[2]}), &Registry());
  KeloGameService a(deferred, nullptr), b(whole, nullptr);
  EXPECT_TRUE(a.GetCardDealer()->GetRuleRegistry()->HasDeferredCards());
  EXPECT_FALSE(b.GetCardDealer()->GetRuleRegistry()->HasDeferredCards());
  auto play = [](KeloGameService& service) {
    KeloGameRule::Rand().Seed(5);
    KeloGameState::Rand().Seed(6);
    for (int round = 0; round < 6; ++round)
      service.CatchResponse(service.GameState()->CardTable()->TableCard, round % 2 ? "1" : "0");
    return ZeltCardGameEngine::DumpState(*service.GameState()).dump();
  };
  const std::string expected = play(original);
  EXPECT_EQ(play(a), expected);
  EXPECT_EQ(play(b), expected);
  EXPECT_EQ(a.GetCardDealer()->GetRuleRegistry()->Count(), original.GetCardDealer()->GetRuleRegistry()->Count());
}

}  // namespace
}  // namespace ZeltCardKeloGame
