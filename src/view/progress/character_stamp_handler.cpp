/*
 * Builds the stamps of characters, reboots and game-over cards and keeps them in step with the
 * cards the game reveals. Initialize reads the revealed and fresh lists, loads the models into the
 * shared view model, makes the stamps, and then applies styles and fresh marks. A card draw marks
 * new stamps fresh, while the notice may wait until PlayNewCharacterDiscoverNotification is
 * called. Revealed cards are kept as "id:style", but the fresh and viewed lists hold bare ids.
 */
#include "view/progress/character_stamp_handler.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "localization/translations.h"
#include "pageslider/page_slider.h"
#include "persistence/notification_data_save_system.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "view/flow/game_events.h"
#include "view/flow/scene_services.h"
#include "view/progress/character_stamp.h"
#include "viewmodel/character_model.h"
#include "viewmodel/view_model.h"
#include "view/contains.h"

namespace ZeltViewGraphics {
namespace {

using Lists = ZeltUtility::NotificationDataSaveSystem;

// "<character>:<style>" split at its first ':'; no style (a character seen before it took
// one) is the default style.
std::pair<std::string, std::string> Split(const std::string& name) {
  // "fox:hat" gives fox and hat, "fox" and "fox:" both give fox and the default style, and
  // "fox:a:b" gives fox and "a:b". Without a colon, substr(0, npos) takes the whole name.
  const auto colon = name.find(':');
  if (colon == std::string::npos || colon + 1 == name.size())
    return {name.substr(0, colon), ZeltViewModel::CharacterModel::kDefaultStyle};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

// Runs the question and turns an exception into a logged warning and an empty value of the same
// type: false for a bool, an empty list for a vector. The result type must therefore be
// constructible from {}.
template <class F>
auto Ask(F question, const char* what) -> decltype(question()) {
  try {
    return question();
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning(std::string("The stamps could not read ") + what + ": " + e.what());
    return {};
  }
}

}  // namespace

void CharacterStampHandler::Load(Kelo::Platform::Settings& settings) {
  stampTemplateRef = settings.String("stampTemplateRef", stampTemplateRef);
  _sliderElementTemplate = settings.String("_sliderElementTemplate", _sliderElementTemplate);
  dbFolder = settings.String("dbFolder", dbFolder);
  settings.Bind("beacon", beacon);
  settings.Bind("achevementBtnBeacon", achevementBtnBeacon);
  settings.Bind("characterInfoPanelCloseBtn", characterInfoPanelCloseBtn);
  settings.Bind("characterContainer", characterContainer);
  settings.Bind("rebootContainer", rebootContainer);
  settings.Bind("gameoverContainer", gameoverContainer);
  settings.Bind("infoPanel", infoPanel);
  settings.Bind("nameField", nameField);
  settings.Bind("speciesField", speciesField);
  settings.Bind("fakeIdField", fakeIdField);
  settings.Bind("panelBorderImage", panelBorderImage);
  settings.Bind("characterName", characterName);
  settings.Bind("species", species);
  settings.Bind("fakeId", fakeId);
  settings.Bind("description", description);
  settings.Bind("scrollRect", scrollRect);
  settings.Bind("_slider", _slider);
}

ZeltUtility::Task<void> CharacterStampHandler::Initialize(OnFreshContentAddDelegate notifier) {
  freshContentNotifier_ = std::move(notifier);
  // A language change translates the models in the shared database. The info panel reads its texts
  // from the stamp's model each time it opens.
  languageChanged_ = SceneServices::translations().OnLanguageChanged().Subscribe([this] {
    StartSequence(ZeltViewModel::ViewModel::instance().characterModelsDB.TranslateCharacterModels(
                      SceneServices::translations()),
                  "translate characters");
  });
  // The flag keeps a repeated Initialize from listening twice. If there is no GameEvents yet it
  // stays false, so a later call can still register.
  if (!listening_ && ZeltEventSystem::GameEvents::current) {
    auto* events = ZeltEventSystem::GameEvents::current;
    events->Listen(events->onNewCardDrawPreCardInfoLoad, *this,
                   [this] { OnNewCardDrawPreCardInfoLoad(); });
    listening_ = true;
  }
  auto& keeper = ZeltController::CoreKeeper::instance();
  // Has to be filled before LoadCharacterModels runs, because that method decides isDiscovered
  // from this list.
  discoveredCardNames_ =
      Ask([&] { return keeper.GetRevealedCardNames("All", 0); }, "the revealed cards");
  try {
    freshlyDiscoveredCardNames_ = Lists(SceneServices::preferences()).RetrieveData(Lists::CHARACTERS);
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning(std::string("The fresh characters' list is damaged: ") + e.what());
    freshlyDiscoveredCardNames_.clear();
  }
  viewedFreshlyDiscoveredCardNames_.clear();
  auto models = LoadCharacterModels();
  co_await std::move(models);

  for (auto& [id, stamp] : characterStamps_)
    if (stamp) gameObject().scene().Destroy(stamp->gameObject());
  characterStamps_.clear();
  order_.clear();
  const auto definition =
      std::make_shared<const nlohmann::json>(nlohmann::json{{"prefab", stampTemplateRef}});
  for (const auto& [id, model] : ZeltViewModel::ViewModel::instance().characterModelsDB.GetAllCharacterModels()) {
    // A category whose container is not bound gets no stamps. Stamp(id) then returns null for its
    // cards, and the other methods skip them.
    Kelo::Platform::GameObject* container = ContainerOf(model->category);
    if (!container) continue;
    auto& object = gameObject().scene().Instantiate(definition, container);
    auto* stamp = object.GetComponent<CharacterStamp>();
    if (!stamp) {
      ZeltUtility::LogError("The stamp prefab " + stampTemplateRef + " has no CharacterStamp");
      gameObject().scene().Destroy(object);
      break;
    }
    object.SetName("Stamp " + id);
    stamp->SetData(model);
    if (stamp->button) {
      // The click handler tests a Ref instead of holding a bare this, so a click does nothing once
      // the Ref is empty. The id is copied because the loop variable is gone by the time of a
      // click.
      Kelo::Platform::Ref<CharacterStampHandler> self(this);
      stamp->button->onClick.Add([self, stampId = id] {
        if (self) self->ShowInfoPanel(stampId);
      });
    }
    characterStamps_[id] = Kelo::Platform::Ref<CharacterStamp>(stamp);
    order_.push_back(id);
  }
  // The layout waits until the stamps exist, since their number gives each container its height.
  for (auto* container : {characterContainer.get(), rebootContainer.get(), gameoverContainer.get()})
    LayOut(container);
  // Styles come before fresh marks. MarkAsFreshlyDiscovered shows the first known style, so the
  // list must be filled by then, and the narrator's MarkAsDiscovered would otherwise wipe a fresh
  // mark.
  SetRevealedCardStyles();
  MarkAsFreshlyDiscoveredCards(freshlyDiscoveredCardNames_);
}

ZeltUtility::Task<void> CharacterStampHandler::LoadCharacterModels() {
  try {
    charactersDB_ = ZeltViewModel::CharactersDB::Load(
        (dbFolder.empty() ? ZeltViewModel::ContentDatabases::DefaultFolder()
                          : std::filesystem::path(dbFolder)) /
        ZeltViewModel::CharactersDB::kFileName);
  } catch (const std::exception& e) {
    ZeltUtility::LogError(std::string("The stamps have no characters: ") + e.what());
    charactersDB_ = {};
  }
  auto& keeper = ZeltController::CoreKeeper::instance();
  auto& db = ZeltViewModel::ViewModel::instance().characterModelsDB;
  // The database belongs to the shared view model and may hold the models of an earlier
  // Initialize, so it is emptied before being filled.
  db.Reset();
  for (const auto& data : charactersDB_.characters()) {
    auto model = std::make_shared<ZeltViewModel::CharacterModel>();
    model->id = data.name;
    for (const auto& artwork : data.artworks) {
      ZeltViewModel::Artwork picture = artwork;
      // An artwork without a path of its own gets the standard one: character "fox" with artwork
      // "hat" becomes scenes/art/characters/fox/hat.svg.
      if (picture.picture.empty()) picture.picture = CharacterStamp::Picture(data.name, artwork.name);
      model->AddArtwork(std::move(picture));
    }
    model->isDiscoveredInPast = Ask([&] { return keeper.IsCardRevealedInPast(data.name); }, data.name.c_str());
    // Only the default style counts here. A character revealed in another style alone starts as
    // undiscovered or past, and becomes discovered when SetRevealedCardStyles adds that style as
    // the stamp's first.
    model->isDiscovered = Contains(discoveredCardNames_, data.name + ":default");
    model->muteDiscoverNotification = data.muteDiscoverNotification;
    model->category = std::string(ZeltViewModel::StampCategoryName(data.Category));
    db.AddCharacterModel(std::move(model));
  }
  auto translate = db.TranslateCharacterModels(SceneServices::translations());
  co_await std::move(translate);
}

// Any category other than the two named ones lands among the characters. The result is null when
// the container is not bound, so callers have to check it.
Kelo::Platform::GameObject* CharacterStampHandler::ContainerOf(const std::string& category) const {
  if (category == "Reboot") return rebootContainer.get();
  if (category == "Gameover") return gameoverContainer.get();
  return characterContainer.get();
}

// Four columns of stamps, the container as tall as its rows (its parent's layout stacks the
// groups).
void CharacterStampHandler::LayOut(Kelo::Platform::GameObject* container) {
  if (!container) return;
  int index = 0;
  for (const auto& child : container->children()) {
    // Stamps replaced by Initialize may still be children while their destruction is pending;
    // counting them would leave empty cells.
    if (child->destroyPending() || !child->GetComponent<CharacterStamp>()) continue;
    auto layout = child->rect();
    // Anchor and pivot both sit at the top left, so positions count from that corner and rows go
    // down with negative y. With four columns, index 5 lands in column 1 of row 1, both counted
    // from 0.
    layout.anchorMin = layout.anchorMax = {0, 1};
    layout.pivot = {0, 1};
    child->SetRect(layout);
    child->transform.position = {kStampWidth * static_cast<float>(index % kColumns),
                                 -kStampHeight * static_cast<float>(index / kColumns), 0};
    ++index;
  }
  auto layout = container->rect();
  // The division rounds up so that a part-filled row gets its full height: 9 stamps give (9 + 3) /
  // 4 = 3 rows, and no stamps give 0.
  layout.size.y = kStampHeight * static_cast<float>((index + kColumns - 1) / kColumns);
  container->SetRect(layout);
}

void CharacterStampHandler::SetRevealedCardStyles() {
  auto& keeper = ZeltController::CoreKeeper::instance();
  const auto past =
      Ask([&] { return keeper.GetRevealedCardNamesInPast("All", 0); }, "the past revealed cards");
  std::vector<std::string> characters;
  std::map<std::string, std::vector<std::string>> styles;
  for (const auto& name : past) {
    auto [id, style] = Split(name);
    // The count has to be tested before styles[id] is used, because that access creates the entry.
    // The vector keeps the characters in the order they were first seen, which the map would lose.
    if (!styles.count(id)) characters.push_back(id);
    if (!Contains(styles[id], style)) styles[id].push_back(style);
  }
  for (const auto& id : characters) {
    CharacterStamp* stamp = Stamp(id);
    if (!stamp) continue;
    const auto& list = styles[id];
    // The default style goes in first whatever its place in the list. For {hat, default} a past
    // stamp then stays grey with both styles recorded; with the hat first, AddDiscoveredStyle
    // would make it the face and turn the stamp discovered.
    if (Contains(list, ZeltViewModel::CharacterModel::kDefaultStyle))
      stamp->AddDiscoveredStyle(ZeltViewModel::CharacterModel::kDefaultStyle);
    for (const auto& style : list)
      if (style != ZeltViewModel::CharacterModel::kDefaultStyle) stamp->AddDiscoveredStyle(style);
  }
  // The narrator is met before any card shows it.
  if (CharacterStamp* voice = Stamp("voice")) voice->MarkAsDiscovered();
  // This match's cards come after the past ones, so a style already known from the past is ignored
  // as a duplicate.
  for (const auto& name : discoveredCardNames_) {
    auto [id, style] = Split(name);
    if (CharacterStamp* stamp = Stamp(id)) stamp->AddDiscoveredStyle(style);
  }
}

void CharacterStampHandler::MarkAsFreshlyDiscoveredCards(const std::vector<std::string>& ids) {
  for (const auto& id : ids)
    if (CharacterStamp* stamp = Stamp(id)) stamp->MarkAsFreshlyDiscovered();
  // The beacon follows the list, even if none of its ids has a stamp.
  SetBeacon(!ids.empty());
}

void CharacterStampHandler::OnNewCardDrawPreCardInfoLoad() {
  auto& keeper = ZeltController::CoreKeeper::instance();
  const auto round = Ask([&] { return keeper.GetRevealedCardNames("Round", 0); }, "this round's cards");
  // OnSectionShown saves the round in which the section was last opened. Once it has been opened
  // in the current round, further draws of that round are ignored; -1 stands for never opened.
  const int lastViewed = SceneServices::preferences().GetInt(kLastViewedRoundKey, -1);
  if (round.empty() || keeper.GetRound() == lastViewed) return;
  auto& db = ZeltViewModel::ViewModel::instance().characterModelsDB;
  bool handled = false, deathOrEnding = false, notMuted = false;
  for (const auto& name : round) {
    // The whole "id:style" name is compared, so a known character in a new style counts as new and
    // turns fresh again.
    if (Contains(discoveredCardNames_, name)) continue;
    auto [id, style] = Split(name);
    CharacterStamp* stamp = Stamp(id);
    if (!stamp) continue;
    deathOrEnding = Ask([&] { return db.IsDeathOrEndingCard(id); }, id.c_str());
    notMuted = !stamp->muteDiscoverNotification();
    handled = true;
    stamp->MarkAsFreshlyDiscovered();
    // The stamp is already Fresh at this point, so AddDiscoveredStyle can change its face without
    // replacing the fresh border.
    stamp->AddDiscoveredStyle(style);
    // Remembering the name makes the next draw skip it, although the round's list still contains
    // it. The fresh list takes the bare id once, however many styles were revealed.
    discoveredCardNames_.push_back(name);
    if (!Contains(freshlyDiscoveredCardNames_, id)) freshlyDiscoveredCardNames_.push_back(id);
  }
  if (!handled) return;
  StoreFresh();
  // Muted characters are marked and stored like the others but cause neither beacon nor notice.
  if (!notMuted) return;
  if (deathOrEnding) {
    SetBeacon(true);
  } else {
    // The beacon and the screen's notifier wait for PlayNewCharacterDiscoverNotification, unlike
    // the death or ending case above, which lights the beacon at once.
    playNewCharacterDiscoverNotification_ = true;
  }
}

void CharacterStampHandler::PlayNewCharacterDiscoverNotification() {
  if (!playNewCharacterDiscoverNotification_) return;
  // Cleared before notifying, so each request is played once; several draws before this call share
  // one notice.
  playNewCharacterDiscoverNotification_ = false;
  SetBeacon(true);
  if (freshContentNotifier_) freshContentNotifier_("characters", true);
}

void CharacterStampHandler::OnSectionShown() {
  auto& preferences = SceneServices::preferences();
  // OnNewCardDrawPreCardInfoLoad compares this value with the current round. If saving fails, the
  // warning is logged and the fresh list is still reset.
  preferences.SetInt(kLastViewedRoundKey, ZeltController::CoreKeeper::instance().GetRound());
  try {
    preferences.Save();
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning(std::string("The stamps' viewing was not stored: ") + e.what());
  }
  ResetFreshList();
}

void CharacterStampHandler::ResetFreshList() {
  // Stamps viewed at the previous reset turn plain before the current fresh ids take their place.
  // In the other order, the new ones would lose their mark at their first showing.
  for (const auto& id : viewedFreshlyDiscoveredCardNames_)
    if (CharacterStamp* stamp = Stamp(id)) stamp->MarkAsDiscovered();
  viewedFreshlyDiscoveredCardNames_ = freshlyDiscoveredCardNames_;
  freshlyDiscoveredCardNames_.clear();
  StoreFresh();
}

void CharacterStampHandler::OnSectionHidden() {
  // The list was emptied when the section was shown, so an id here turned fresh while it was open,
  // and the beacon stays on for it.
  if (freshlyDiscoveredCardNames_.empty()) SetBeacon(false);
}

void CharacterStampHandler::ScrollToTop() {
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

// The id is a copy, so erasing entries from the viewed list below cannot change it.
void CharacterStampHandler::ShowInfoPanel(std::string id) {
  CharacterStamp* stamp = Stamp(id);
  if (!stamp || !stamp->characterModel()) return;
  const auto& model = *stamp->characterModel();
  ShowObject(characterInfoPanelCloseBtn.get(), true);
  ShowObject(infoPanel.get(), true);
  ZeltController::AudioKeeper::instance().Play("tap");
  // Reboot and game-over cards hide the name, species and id fields; their texts are set all the
  // same.
  const bool citizen = model.category == "Character";
  ShowObject(nameField.get(), citizen);
  ShowObject(speciesField.get(), citizen);
  ShowObject(fakeIdField.get(), citizen);
  if (characterName) characterName->SetText(model.name);
  if (species) species->SetText(model.species);
  if (fakeId) fakeId->SetText(model.fakeId);
  if (description) description->SetText(model.description);
  // Read before MarkAsViewed below resets the stamp's border, so the panel of a fresh stamp still
  // shows the fresh colour.
  if (panelBorderImage) panelBorderImage->color = stamp->GetCurrentBorderColor();
  if (_slider && infoPanel) {
    // Removes the pages of the previous opening; without this they would pile up in front of the
    // new ones.
    _slider->Clear();
    const auto definition = std::make_shared<const nlohmann::json>(
        nlohmann::json{{"prefab", _sliderElementTemplate}});
    for (const auto& style : stamp->GetDiscoveredStylesForSlideShow()) {
      auto& page = gameObject().scene().Instantiate(definition, infoPanel.get());
      page.SetName(style);
      if (auto* face = page.GetComponentInChildren<Kelo::Platform::Image>(true))
        face->SetSprite(CharacterStamp::Picture(id, style));
      if (auto* plate = page.GetComponentInChildren<Kelo::Platform::Text>(true))
        plate->SetText(model.name);
      _slider->AddPage(page);
    }
  }
  stamp->MarkAsViewed();
  std::erase_if(viewedFreshlyDiscoveredCardNames_,
                [&](const std::string& entry) { return entry.find(id) != std::string::npos; });
}

void CharacterStampHandler::CloseInfoPanel() {
  ShowObject(infoPanel.get(), false);
  ShowObject(characterInfoPanelCloseBtn.get(), false);
  // When no viewed id is left, both beacons go out, and ResetFreshList moves ids that turned fresh
  // in the meantime into the viewed list and stores an empty fresh list.
  if (viewedFreshlyDiscoveredCardNames_.empty()) {
    SetBeacon(false);
    ShowObject(achevementBtnBeacon.get(), false);
    ResetFreshList();
  }
  if (_slider) _slider->Clear();
}

std::vector<const CharacterStamp*> CharacterStampHandler::Stamps() const {
  std::vector<const CharacterStamp*> stamps;
  // Follows the order in which Initialize made the stamps and leaves out ids whose stamp is gone.
  for (const auto& id : order_)
    if (const CharacterStamp* stamp = Stamp(id)) stamps.push_back(stamp);
  return stamps;
}

CharacterStamp* CharacterStampHandler::Stamp(const std::string& id) const {
  const auto it = characterStamps_.find(id);
  // Null for an id without a stamp, which happens for revealed cards the character database does
  // not contain; callers have to test it.
  return it == characterStamps_.end() ? nullptr : it->second.get();
}

void CharacterStampHandler::StoreFresh() {
  try {
    // A failed save is only logged, and the list in memory stays in use for this session.
    Lists(SceneServices::preferences()).SaveData(Lists::CHARACTERS, freshlyDiscoveredCardNames_, false);
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning(std::string("The fresh characters were not stored: ") + e.what());
  }
}

void CharacterStampHandler::SetBeacon(bool on) {
  beaconOn_ = on;
  ShowObject(beacon.get(), on);
}

}  // namespace ZeltViewGraphics
