// Writes the seed corpora and the JSON dictionary of the fuzz targets:
//   fuzz_make_seeds OUT   ->  OUT/<target>/<seed>, OUT/fuzz_json_factory.dict
// Every seed is real: a small configuration shaped like the shipped one (indicators, effects,
// history, logs, requests, a reboot card), the engine it builds as the configuration asset
// persists it, saves of a match played for a few rounds under the save-file target's
// passphrase, a translation table and a preferences file as the game writes them. Seeds are
// small (a few KB) so that mutations stay fast. Run it again whenever the graph format or the
// configuration vocabulary changes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "crypto/encryptor.h"
#include "crypto/key_material.h"
#include "engine/card_dealer.h"
#include "fuzz_support.h"
#include "game/game_classes.h"
#include "game/history_state.h"
#include "game/kelo_binary_factory.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "persistence/state_file.h"
#include "reflect/graph_io.h"
#include "runtime/preferences.h"

namespace {

namespace fs = std::filesystem;
using ZeltCardKeloGame::KeloGameService;
using ZeltCardKeloGame::KeloJsonFactory;

constexpr const char* kSmallConfiguration = R"({
  "Default": {"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool", "CardClass": "KeloGameCard",
              "StateClass": "KeloGameState", "RuleClass": "DoNothingRule",
              "ConditionClass": "CardSeenCondition", "RootState": {"Class": "KeloRootState"}},
  "CardPool": {"Class": "KeloCardPool", "Parameters": {"RebootTag": "reboot", "MissionTag": "mission", "QuizTag": "quiz"}},
  "States": [
    {"StateID": "CardTable", "Class": "CardTableState", "Parameters": {"MaxFrozenDeckCards": 4}},
    {"StateID": "Cards", "AutoChild": {"Class": "CardState"}, "Parameters": {"DefaultDrop": true}},
    {"StateID": "Characters", "AutoChild": {"Class": "CharacterState", "Parameters": {"CurrentStyle": "default"}}},
    {"StateID": "GameRequests", "AutoChild": {"Class": "GameRequestState"}, "DefaultSet": ["TableCard", "Gameover", "Reboot"]},
    {"StateID": "Indicators"},
    {"StateID": "Indicators.ex", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
    {"StateID": "Indicators.an", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
    {"StateID": "Indicators.law", "Class": "Indicator", "Parameters": {"MinRate": -2, "MaxRate": 2, "Rate": 0}},
    {"StateID": "Effects"},
    {"StateID": "Effects.ex"},
    {"StateID": "Effects.ex.inc", "Class": "AlterEffectState", "Parameters": {"Value": 3, "MinRounds": 2, "MaxRounds": 4}},
    {"StateID": "History", "Class": "HistoryState", "Parameters": {"Year": 2041}},
    {"StateID": "PastHistory", "Class": "PastHistoryState"},
    {"StateID": "PastHistory.Log", "Class": "LogState", "Parameters": {"IsContainer": true}},
    {"StateID": "Log", "Class": "LogState", "Parameters": {"IsContainer": true}},
    {"StateID": "Log.Indicators", "Class": "LogState", "AutoChild": {"Class": "IndicatorLogState", "Parameters": {"MaxEntries": 16}},
     "DefaultSet": ["ex", "an"], "Parameters": {"IsContainer": true}},
    {"StateID": "Log.Characters", "Class": "LogState"}
  ],
  "InitRules": [{"Class": "InitLogsRule"}, {"Class": "RequestCardRule", "Parameters": {"RequestedCard": "intro"}}],
  "RoundRules": [{"Class": "HandleGameoverRule"}, {"Class": "IncreaseRoundRule"},
                 {"Class": "IncreaseDaysRule", "Parameters": {"MinDays": 30, "MaxDays": 90}},
                 {"Class": "ClearPredictionsRule", "Parameters": {"Indicators": ["ex", "an", "law"]}},
                 {"Class": "HandleEffectsRule"}],
  "DealRules": [{"Class": "DealRequestedCardRule", "Parameters": {"DealType": "request", "BreakSignal": 1}},
                {"Class": "DealWeightedRandomCardRule", "Parameters": {"DealType": "deck", "BreakSignal": 1}},
                {"Class": "DealCardRule", "Parameters": {"DealType": "fallback", "CardToDeal": "quiet"}}],
  "WrapupRules": [{"Class": "MarkSeenCharacterRule"}],
  "Cards": [
    {"CardID": "intro", "Parameters": {"Character": "voice", "MinDays": 1, "MaxDays": 7, "IsFreezable": false},
     "PickupRules": [{"Class": "MarkSeenCardRule"}],
     "ResponseRules": [{"Class": "MarkGivenResponseRule", "ResponseIDs": ["0", "1"]},
                       {"Class": "AlterIndicatorRule", "Parameters": {"Indicators": ["an", "ex"], "Values": [2, -5]}, "ResponseIDs": ["1"]}]},
    {"CardID": "quiet", "Parameters": {"Character": "voice", "BaseWeight": 10, "MinDays": 15, "MaxDays": 45},
     "DeckRules": [{"Class": "PutInDeckRule"}],
     "PickupRules": [{"Class": "MarkSeenCardRule"}],
     "ResponseRules": [{"Class": "MarkGivenResponseRule", "ResponseIDs": ["0", "1"]},
                       {"Class": "AlterIndicatorRule", "Parameters": {"Indicators": ["ex"], "Values": [-1]}, "ResponseIDs": ["0"]},
                       {"Class": "EnableEffectRule", "Parameters": {"Effects": ["ex.inc"]}, "ResponseIDs": ["1"]}]},
    {"CardID": "pigeons", "Parameters": {"Character": "nonna", "BaseWeight": 70, "MinDays": 7, "MaxDays": 30, "Tags": ["city"]},
     "DeckRules": [{"Class": "PutInDeckRule", "Conditions": [{"Class": "CardSeenCondition", "Parameters": {"SeenCards": ["intro"]}}]}],
     "PickupRules": [{"Class": "MarkSeenCardRule"}],
     "ResponseRules": [{"Class": "MarkGivenResponseRule", "ResponseIDs": ["0", "1"]},
                       {"Class": "AlterIndicatorRule", "Parameters": {"Indicators": ["ex", "an"], "Values": [-4, 6]}, "ResponseIDs": ["0"]},
                       {"Class": "AlterIndicatorRule", "Parameters": {"Indicators": ["an"], "Values": [-6]}, "ResponseIDs": ["1"]}]},
    {"CardID": "rb_misc", "Class": "RebootCard", "Parameters": {"Character": "rb_glitch", "MinDays": 0, "MaxDays": 0, "IsFreezable": false},
     "PickupRules": [{"Class": "MarkSeenCardRule"}],
     "ResponseRules": [{"Class": "MarkGivenResponseRule", "ResponseIDs": ["0"]},
                       {"Class": "RequestRebootRule", "Parameters": {"Reason": "misc"}, "ResponseIDs": ["0"]}]}
  ]
})";

// The smallest document that builds a match: one card on a table.
constexpr const char* kMinimalConfiguration = R"({
  "Default": {"Namespace": "ZeltCardKeloGame", "CardClass": "KeloGame", "StateClass": "KeloGameState", "RootState": {"Class": "KeloRoot"}},
  "Cards": [{"CardID": "only", "ResponseRules": [{"Class": "MarkGivenResponse", "ResponseIDs": ["0"]}]}],
  "DealRules": [{"Class": "DealCard", "Parameters": {"CardToDeal": "only"}}],
  "States": [{"StateID": "CardTable", "Class": "CardTable"}, {"StateID": "Cards", "AutoChild": {"Class": "Card"}},
             {"StateID": "History", "Class": "History"}]
})";

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
  std::cout << file.string() << " (" << bytes.size() << " bytes)\n";
}

// A fresh match of a document; the factory is kept with it, as the service was built from it.
struct Match {
  std::unique_ptr<KeloJsonFactory> factory;
  std::unique_ptr<KeloGameService> service;
};

Match Build(const char* document) {
  std::istringstream in(document);
  Match match;
  match.factory = std::make_unique<KeloJsonFactory>(KeloJsonFactory::Parse(in, "seed"));
  match.service = std::make_unique<KeloGameService>(*match.factory, nullptr);
  return match;
}

void Play(KeloGameService& service, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    const std::string card = KeloFuzz::TableCard(*service.GameState());
    service.CatchResponse(card, KeloFuzz::ResponseFor(service.CardData(card), round));
  }
}

// The names a configuration is made of: keys, class names (with and without their kind's
// suffix) and property names, as quoted JSON strings.
std::string Dictionary() {
  std::set<std::string> words = {"Default", "Namespace", "Class", "CardClass", "StateClass", "RuleClass",
                                 "ConditionClass", "RootState", "CardPool", "Cards", "InitRules", "RoundRules",
                                 "DealRules", "WrapupRules", "States", "CardID", "Parameters", "DeckRules",
                                 "PickupRules", "ResponseRules", "Conditions", "ResponseIDs", "StateID",
                                 "CloneFrom", "AutoChild", "DefaultSet", "ZeltCardKeloGame", "ZeltCardGameEngine"};
  for (const auto* info : ZeltCardKeloGame::GameClasses().Classes()) {
    words.insert(info->ShortName());
    for (const char* kind : {"Rule", "Condition", "State", "Card"}) {
      const std::string name = info->ShortName();
      const std::string suffix(kind);
      if (name.size() > suffix.size() && name.ends_with(suffix)) words.insert(name.substr(0, name.size() - suffix.size()));
    }
    for (const auto* property : info->Properties()) words.insert(property->Name());
  }
  std::string out;
  for (const auto& word : words) out += "\"\\\"" + word + "\\\"\"\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  try {
    KeloFuzz::SeedGenerators();
    Write(out / "fuzz_json_factory" / "small.json", kSmallConfiguration);
    Write(out / "fuzz_json_factory" / "minimal.json", kMinimalConfiguration);
    Write(out / "fuzz_json_factory.dict", Dictionary());

    Match match = Build(kSmallConfiguration);
    auto& service = match.service;
    // The configuration asset's plaintext: the fresh engine, first round played.
    const std::string asset = ZeltCardKeloGame::SerializeCardDealer(*service->GetCardDealer());
    Write(out / "fuzz_graph_reader" / "asset_engine", asset);
    Match minimalMatch = Build(kMinimalConfiguration);
    auto& minimal = minimalMatch.service;
    Write(out / "fuzz_graph_reader" / "minimal_engine", ZeltCardKeloGame::SerializeCardDealer(*minimal->GetCardDealer()));

    Play(*service, 6);
    auto state = service->GameState();
    Write(out / "fuzz_graph_reader" / "state", ZeltUtility::WriteGraph(*state));
    Write(out / "fuzz_graph_reader" / "past_history", ZeltUtility::WriteGraph(*state->PastHistory()->DeepClone()));

    // Saves exactly as the save system writes them, under the target's passphrase.
    const ObscureEncryption::Encryptor encryptor(
        ObscureEncryption::SavePassphrase(KeloFuzz::kDeviceId, KeloFuzz::kKeyMaterial));
    const fs::path saves = out / "fuzz_save_file";
    fs::create_directories(saves);
    ZeltUtility::WriteStateFile(saves / "data", *state, encryptor);
    ZeltUtility::WriteStateFile(saves / "data_tmp", *state->PastHistory(), encryptor);
    ZeltUtility::WriteStateFile(saves / "minimal", *minimal->GameState(), encryptor);
    for (const char* name : {"data", "data_tmp", "minimal"}) std::cout << (saves / name).string() << "\n";

    Write(out / "fuzz_translations" / "en.json",
          R"({"loading": "Loading", "a1": "Yes", "a2": "No", "year": "Year {0}",)"
          R"( "quote": "\"Ciao\" \u00e8 \t", "city": "Citt\u00e0 <b>grande</b>", "empty": ""})");
    Write(out / "fuzz_translations" / "empty.json", "{}");

    // A content database seed is its selector byte (0 characters, 1 missions, 2 achievements)
    // followed by the file's text.
    Write(out / "fuzz_content_databases" / "characters",
          std::string(1, '\0') + R"({"characters": [{"name": "nonna", "artworks": ["default", "angry"]},)"
          R"( {"name": "rb_glitch", "styles": [{"name": "default", "picture": "rb_glitch"}], "Category": "Reboot"},)"
          R"( {"name": "voice", "artworks": [], "Category": 2, "muteDiscoverNotification": true}]})");
    Write(out / "fuzz_content_databases" / "missions",
          std::string(1, '\1') + R"([{"id": "m_first_law", "act": 0}, {"id": "reboot_count", "act": 1}])");
    Write(out / "fuzz_content_databases" / "achievements",
          std::string(1, '\2') + R"({"achievements": [{"id": "ach_first_reboot", "act": 0, "googleId": "CgkI",)"
          R"( "isHidden": false, "artwork": "ach_first"}, {"id": "ach_census_0"}]})");

    const fs::path preferences = out / "fuzz_preferences" / "preferences.json";
    fs::create_directories(preferences.parent_path());
    fs::remove(preferences);
    ZeltUtility::Preferences written(preferences);
    written.SetString("kelo_lang", "en");
    written.SetFloat("musicVolume", 0.75f);
    written.SetFloat("sfxVolume", -12.5f);
    written.SetInt("law_notification_on", 1);
    written.SetString("kelo_fresh_achievements", R"(["ach_first_reboot","ach_census_0"])");
    written.SetInt("last_viewed_stamps_in_round", 42);
    written.Save();
    std::cout << preferences.string() << "\n";

    // Deep documents, far past the readers' nesting limit: what once ran the stack out in the
    // configuration merge and the scene builder. scripts/fuzz.sh raises -max_len for these
    // targets so that the fuzzer keeps and mutates inputs of this size.
    // Both kinds fit in those 256 KB: 100,000 levels of arrays, 40,000 of objects.
    const std::size_t levels = 100'000, objectLevels = 40'000;
    const std::string arrays = std::string(levels, '[') + std::string(levels, ']');
    std::string objects;
    for (std::size_t i = 0; i < objectLevels; ++i) objects += "{\"a\":";
    objects += "1" + std::string(objectLevels, '}');
    Write(out / "fuzz_json_factory" / "deep_arrays.json", "{\"Cards\": " + arrays + "}");
    Write(out / "fuzz_json_factory" / "deep_objects.json", objects);
    Write(out / "fuzz_translations" / "deep.json", "{\"loading\": " + arrays + "}");
    Write(out / "fuzz_preferences" / "deep.json", objects);
    Write(out / "fuzz_content_databases" / "deep", std::string(1, '\0') + "{\"characters\": " + arrays + "}");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fuzz_make_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
