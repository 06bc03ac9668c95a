#include "view/card/card_info_loader.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controller/core_keeper.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "game/request_states.h"
#include "localization/translations.h"
#include "persistence/save_system.h"
#include "platform/test_support.h"
#include "runtime/asset_catalogue.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"

namespace ZeltViewGraphics {
namespace {

using ZeltCardKeloGame::KeloGameService;
using ZeltCardKeloGame::KeloJsonFactory;

// A match of one card with a token state, behind a real keeper, and an English table.
class TokenReplacementTest : public ::testing::Test {
 protected:
  TokenReplacementTest() {
    std::filesystem::create_directories(content.root() / "saves");
    content.WriteFile("assets.json", R"({"addresses": {"en": "i18n/en.json"}})");
    content.WriteFile("i18n/en.json", R"({"w": "the Mayor", "rain": "rain", "NULL": ""})");
    preferences.SetString(ZeltLocalization::Translations::kLanguagePreferenceKey, "en");
    catalogue = std::make_unique<ZeltUtility::AssetCatalogue>(std::vector{content.root()});
    translations = std::make_unique<ZeltLocalization::Translations>(preferences, *catalogue);
    keeper->SetCoreAttributes(service, service->GameState());
    ZeltController::CoreKeeper::SetInstance(keeper);
    loader.SetTranslations(translations.get());
    service->GameState()->Token("who")->Value = "w";
  }
  ~TokenReplacementTest() override { ZeltController::CoreKeeper::SetInstance(nullptr); }

  std::string Replace(const std::string& question) {
    return scheduler.RunUntilComplete(loader.GetTokenReplacedQuestion(question));
  }

  static ZeltUtility::Json Document() {
    return ZeltUtility::Json::parse(R"({
      "Default": {"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool", "CardClass": "KeloGame",
                  "StateClass": "KeloGame", "RuleClass": "DoNothing", "ConditionClass": "CardSeen",
                  "RootState": {"Class": "KeloRoot"}},
      "CardPool": {},
      "Cards": [{"CardID": "c1", "Parameters": {"Character": "mayor"},
                 "ResponseRules": [{"ResponseIDs": ["0"]}]}],
      "States": [
        {"StateID": "CardTable", "Class": "CardTable"},
        {"StateID": "Cards"},
        {"StateID": "Characters", "AutoChild": {"Class": "Character"}},
        {"StateID": "Tokens", "AutoChild": {"Class": "Token"}},
        {"StateID": "GameRequests"},
        {"StateID": "GameRequests.TableCard", "Class": "GameRequest"},
        {"StateID": "GameRequests.Gameover", "Class": "GameRequest"},
        {"StateID": "GameRequests.Reboot", "Class": "GameRequest"}
      ]
    })");
  }

  Kelo::Platform::Testing::TempContent content;
  ZeltUtility::Scheduler scheduler;  // outlives the translations, whose loads it runs
  ZeltUtility::Preferences preferences{content.root() / "preferences.json"};
  // Made once the files are written: the catalogue reads its index when created.
  std::unique_ptr<ZeltUtility::AssetCatalogue> catalogue;
  std::unique_ptr<ZeltLocalization::Translations> translations;
  ZeltUtility::SaveSystem saves{ZeltUtility::SaveSystemSettings{content.root() / "saves", std::string("test")}};
  KeloJsonFactory factory{Document()};
  std::shared_ptr<KeloGameService> service = std::make_shared<KeloGameService>(factory, nullptr);
  std::shared_ptr<ZeltController::CoreKeeper> keeper = std::make_shared<ZeltController::CoreKeeper>(saves);
  CardInfoLoader loader;
};

TEST_F(TokenReplacementTest, EveryPlaceholderBecomesTheTranslationOfItsTokensValue) {
  EXPECT_EQ(Replace("Will {who} listen? Ask {who}."), "Will the Mayor listen? Ask the Mayor.");
  EXPECT_EQ(Replace("No braces here."), "No braces here.");
  service->GameState()->Token("weather")->Value = "rain";
  EXPECT_EQ(Replace("{weather} for {who}"), "rain for the Mayor");
  // A token without a value reads "NULL"; a value without a translation removes the placeholder.
  EXPECT_EQ(Replace("[{nobody}]"), "[]");
  service->GameState()->Token("who")->Value = "untranslated";
  EXPECT_EQ(Replace("Ask {who}{"), "Ask {");
}

TEST(CardPictureTest, ACharactersPictureIsItsStylesArtFile) {
  EXPECT_EQ(CardInfoLoader::PictureOf("mayor", "angry"), "scenes/art/characters/mayor/angry.svg");
  EXPECT_EQ(CardInfoLoader::PictureOf("mayor", ""), "scenes/art/characters/mayor/default.svg");
}

}  // namespace
}  // namespace ZeltViewGraphics
