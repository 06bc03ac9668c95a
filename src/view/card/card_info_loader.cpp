#include "view/card/card_info_loader.h"

#include <exception>
#include <regex>
#include <vector>

#include "controller/core_keeper.h"
#include "localization/translations.h"
#include "platform/settings.h"
#include "platform/sprite_preload.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "view/card/card_change_transition.h"
#include "view/card/card_text.h"
#include "viewmodel/card_model.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics {

using ZeltController::CoreKeeper;
using ZeltUtility::Task;
using ZeltViewModel::CardModel;

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

void CardInfoLoader::Load(Kelo::Platform::Settings& s) {
  s.Bind("cardText", cardText);
  s.Bind("cardArtwork", cardArtwork);
  s.Bind("cardChange", cardChange);
}

void CardInfoLoader::Start() {
  languageChanged_ = translations().OnLanguageChanged().Subscribe([this] { OnLangChanged(); });
}

ZeltLocalization::Translations& CardInfoLoader::translations() const {
  return translations_ ? *translations_ : ZeltLocalization::Translations::Shared();
}

void CardInfoLoader::OnLangChanged() {
  if (isActiveAndEnabled()) StartSequence(Reload(), "card reload");
}

Task<void> CardInfoLoader::Reload() {
  co_await LoadInfo();
}

std::string CardInfoLoader::PictureOf(const std::string& characterId, const std::string& style) {
  return "scenes/art/characters/" + characterId + "/" + (style.empty() ? "default" : style) + ".svg";
}

std::string CardInfoLoader::CardPicture(const CardModel& model) const {
  std::string style;
  try {
    style = CoreKeeper::instance().GetCurrentCharacterStyle(model.characterId);
  } catch (const ZeltController::CoreKeeperError&) {
    // A character without a state shows its default picture.
  }
  if (style.empty()) style = "default";
  const auto& characters = ZeltViewModel::ViewModel::instance().characterModelsDB.GetAllCharacterModels();
  if (const auto* character = characters.Find(model.characterId)) {
    if (const auto* artwork = (*character)->artworks.Find(style); artwork && !artwork->picture.empty())
      return artwork->picture;
  }
  return PictureOf(model.characterId, style);
}

bool CardInfoLoader::IsMainMission(const CardModel& model) {
  if (!model.IsMissionCard()) return false;
  std::string missionId;
  try {
    missionId = CoreKeeper::instance().GetMissionIdOfCard(model.name);
  } catch (const ZeltController::CoreKeeperError& error) {
    ZeltUtility::LogWarning(error.what());
    return false;
  }
  if (missionId.empty()) return false;
  if (!missionsDB) {
    try {
      missionsDB = ZeltViewModel::MissionsDB::Load(ZeltViewModel::ContentDatabases::DefaultFolder() /
                                                   ZeltViewModel::MissionsDB::kFileName);
    } catch (const std::exception& error) {
      ZeltUtility::LogWarning(error.what());
      missionsDB = ZeltViewModel::MissionsDB{};
    }
  }
  return missionsDB->FindMissionData(missionId) != nullptr;
}

Task<void> CardInfoLoader::LoadInfo() {
  CoreKeeper& keeper = CoreKeeper::instance();
  const std::string cardId = keeper.getTableCard();
  auto model = std::make_shared<CardModel>();
  model->name = cardId;
  model->characterId = keeper.GetCardCharacter(cardId);
  model->SetAnswers(keeper.GetCardResponses(cardId));
  model->SetBlockedAnswers(keeper.GetBlockedResponses(cardId));
  model->tags = keeper.GetCardTags(cardId);
  co_await model->Translate(translations());
  model->IsMainMissionCard = IsMainMission(*model);
  ZeltViewModel::ViewModel::instance().SetCardModel(model);

  // The face is rasterised off the main thread first, so showing it costs no frame.
  const std::string picture = CardPicture(*model);
  auto preload = Kelo::Platform::PreloadSprite(engine(), picture);
  co_await std::move(preload);
  if (cardArtwork) cardArtwork->SetSprite(picture);
  if (model->question.empty()) ZeltUtility::LogWarning("Card " + cardId + " has no question text");
  const std::string question = co_await GetTokenReplacedQuestion(model->question);
  if (cardText && cardText->question) cardText->question->SetText(question);
  if (cardText && cardText->characterName) cardText->characterName->SetText(model->characterName);
}

Task<std::string> CardInfoLoader::GetTokenReplacedQuestion(std::string question) {
  static const std::regex placeholder(R"(\{(.*?)\})");
  std::vector<std::pair<std::string, std::string>> matches;  // whole match, token name
  for (auto it = std::sregex_iterator(question.begin(), question.end(), placeholder);
       it != std::sregex_iterator(); ++it)
    matches.emplace_back((*it)[0].str(), (*it)[1].str());
  for (const auto& [whole, token] : matches) {
    const std::string value = CoreKeeper::instance().GetTokenValue(token);
    const std::string translation = co_await translations().GetTranslation(value);
    ReplaceAll(question, whole, translation);
  }
  co_return question;
}

}  // namespace ZeltViewGraphics
