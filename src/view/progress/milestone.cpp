/*
 * Presents one act of the roadmap: a header that can be selected, tabs with mission and
 * achievement rows, the act's statistics and the marks for fresh content. SetData builds the rows
 * first, because marking, counting and translating look them up afterwards. Later mission updates
 * are compared with the accomplished ids remembered from the previous pass, and the difference is
 * what counts as fresh. Fresh state is held twice, as flags and looks on the objects and as
 * per-act entries in the preferences, and opening a tab clears the two at different moments. The
 * height is worked out again after each frame's updates from the selection and the active rows.
 */
#include "view/progress/milestone.h"

#include <algorithm>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "persistence/notification_data_save_system.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "view/death/death_texts.h"
#include "view/flow/scene_services.h"
#include "view/progress/achievement_element.h"
#include "view/progress/mission_element.h"
#include "view/progress/roadmap_content_handler.h"
#include "viewmodel/view_model.h"
#include "view/contains.h"

namespace ZeltViewGraphics {

using Kelo::Platform::Color;
using Kelo::Platform::GameObject;
using ZeltController::CoreKeeper;
using ZeltUtility::NotificationDataSaveSystem;

namespace {

// The lists live in the scene's preferences (a test's own, or the shared ones).
NotificationDataSaveSystem FreshLists() {
  return NotificationDataSaveSystem(SceneServices::preferences());
}

// A damaged list and an empty one look the same to the caller: nothing is fresh.
std::vector<std::string> ReadFreshList(const std::string& key) {
  try {
    return FreshLists().RetrieveData(key);
  } catch (const std::exception& error) {
    // A damaged list is dropped rather than keeping the roadmap from showing.
    ZeltUtility::LogWarning("Milestone: the fresh list " + key + " is damaged (" + error.what() +
                            "); it is ignored");
    return {};
  }
}

// Callers pass true with newly accomplished ids to extend the list, and false with no ids to clear
// it. A failed save costs a warning and does not interrupt the caller.
void StoreFreshList(const std::string& key, std::vector<std::string> ids, bool incremental) {
  try {
    FreshLists().SaveData(key, std::move(ids), incremental);
  } catch (const std::exception& error) {
    ZeltUtility::LogWarning("Milestone: the fresh list " + key + " was not saved (" +
                            error.what() + ")");
  }
}

// The value is set before the save is tried, and a failed save is logged without stopping the
// caller.
void StoreInt(const std::string& key, int value) {
  ZeltUtility::Preferences& preferences = SceneServices::preferences();
  preferences.SetInt(key, value);
  try {
    preferences.Save();
  } catch (const std::exception& error) {
    ZeltUtility::LogWarning("Milestone: " + key + " was not saved (" + error.what() + ")");
  }
}

// The law levels' colours, from Orchid (-2) to Oxblood (2).
Color LawLevelColor(int level) {
  static constexpr Color kColors[5] = {{0.718f, 0.486f, 0.941f, 1},
                                       {0.373f, 0.780f, 0.604f, 1},
                                       {0.604f, 0.655f, 0.741f, 1},
                                       {0.816f, 0.541f, 0.271f, 1},
                                       {0.620f, 0.231f, 0.294f, 1}};
  // The clamp keeps the index inside the table: -2 gives entry 0, 0 gives entry 2, and a level of
  // 5 is taken as 2 and gives entry 4.
  return kColors[std::clamp(level, -2, 2) + 2];
}

}  // namespace

std::string Milestone::FreshMissionsKey(int act) {
  return std::string(NotificationDataSaveSystem::MILESTONE_MI) + std::to_string(act);
}

// Extends the key of the act's mission list, so for act 3 it ends in "3_fresh_act". The value 1
// means fresh; OpenTab writes 0.
std::string Milestone::FreshActKey(int act) { return FreshMissionsKey(act) + "_fresh_act"; }

void Milestone::Load(Kelo::Platform::Settings& s) {
  // The member's present value is passed as the default, so a setting left out of the scene keeps
  // it. The colours and sizes below work the same way.
  MissionElementRef = s.String("MissionElementRef", MissionElementRef);
  AchievementElementRef = s.String("AchievementElementRef", AchievementElementRef);
  s.Bind("buttonWrapperRect", buttonWrapperRect);
  s.Bind("connectingPoint", connectingPoint);
  s.Bind("missionsBtnCountBgImage", missionsBtnCountBgImage);
  s.Bind("statsPanel", statsPanel);
  s.Bind("BeaconImage", BeaconImage);
  s.Bind("headerBackgroundImage", headerBackgroundImage);
  s.Bind("headerBorderImage", headerBorderImage);
  s.Bind("connectingImage", connectingImage);
  s.Bind("nodeImage", nodeImage);
  s.Bind("year", year);
  s.Bind("actName", actName);
  s.Bind("numDeaths", numDeaths);
  s.Bind("numYears", numYears);
  s.Bind("lawLevel", lawLevel);
  s.Bind("numLawChanges", numLawChanges);
  s.Bind("numRevealedCards", numRevealedCards);
  s.BindList("missionAccomplishmentCounts", missionAccomplishmentCounts);
  s.BindList("achievementAccomplishmentCounts", achievementAccomplishmentCounts);
  if (const nlohmann::json* list = s.Find("tabs"); list && !list->is_null()) {
    if (!list->is_array()) s.Fail("tabs", "expected a list of {code, tabButton, tabBody}");
    // The list gets its full size before anything is bound, so the references handed to Bind are
    // not moved by a growing vector.
    tabs.resize(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
      // The place carries the index, such as "tabs[1]", so that an error names the entry at fault.
      Kelo::Platform::Settings tab((*list)[i], s.Place("tabs") + "[" + std::to_string(i) + "]",
                                   s.owner(), s.deferred());
      tabs[i].code = tab.String("code", "");
      tab.Bind("tabButton", tabs[i].tabButton);
      tab.Bind("tabBody", tabs[i].tabBody);
    }
  }
  // A sprite left unset is skipped where it would be applied, and the image keeps the one it has.
  defaultHeaderBorderSprite = s.String("defaultHeaderBorderSprite", "");
  selectedHeaderBorderSprite = s.String("selectedHeaderBorderSprite", "");
  nodeSprite = s.String("nodeSprite", "");
  nodeFreshSprite = s.String("nodeFreshSprite", "");
  tabActiveSprite = s.String("tabActiveSprite", "");
  tabDefaultSprite = s.String("tabDefaultSprite", "");
  headerBorderImageColor = s.GetColor("headerBorderImageColor", headerBorderImageColor);
  accomplishedRowColor = s.GetColor("accomplishedRowColor", accomplishedRowColor);
  selectedMilestoneHeaderImageColor =
      s.GetColor("selectedMilestoneHeaderImageColor", selectedMilestoneHeaderImageColor);
  selectedHeaderButtonImageColor =
      s.GetColor("selectedHeaderButtonImageColor", selectedHeaderButtonImageColor);
  freshAccomplishmentColor = s.GetColor("freshAccomplishmentColor", freshAccomplishmentColor);
  defaultConnectingImageColor =
      s.GetColor("defaultConnectingImageColor", defaultConnectingImageColor);
  selectedWrapperWidth = s.Float("selectedWrapperWidth", selectedWrapperWidth);
  unselectedWrapperWidth = s.Float("unselectedWrapperWidth", unselectedWrapperWidth);
  currentYearFontSize = s.Float("currentYearFontSize", currentYearFontSize);
  otherYearFontSize = s.Float("otherYearFontSize", otherYearFontSize);
  headerHeight = s.Float("headerHeight", headerHeight);
  tabsHeight = s.Float("tabsHeight", tabsHeight);
  rowPitch = s.Float("rowPitch", rowPitch);
  statsHeight = s.Float("statsHeight", statsHeight);
  spacing = s.Float("spacing", spacing);
}

// The databases and the handler are kept as plain pointers and used after this call, so they must
// outlive the milestone or at least its updates.
ZeltUtility::Task<void> Milestone::SetData(int act, RoadmapContentHandler* handler,
                                           bool freshMilestone,
                                           const ZeltViewModel::MissionsDB* missionsDB,
                                           const ZeltViewModel::AchievementsDB* achievementsDB) {
  act_ = act;
  freshMilestone_ = freshMilestone;
  roadmapContentHandler_ = handler;
  missionsDB_ = missionsDB;
  achievementsDB_ = achievementsDB;
  CoreKeeper& keeper = CoreKeeper::instance();
  if (year) year->SetText(std::to_string(keeper.GetStartYearOfAct(act)));
  auto objectives = AddObjectives(act);
  co_await std::move(objectives);
  auto achievements = AddAchievements(act);
  co_await std::move(achievements);
  // Taking the present list as the baseline just before the first update keeps missions
  // accomplished earlier from being marked as new: if a and b are done by now, both are in the
  // baseline and neither turns fresh.
  markedAccomplishedMissions_ = keeper.GetAccomplishedMissions("Act", act);
  auto update = UpdateAccomplishments();
  co_await std::move(update);
  UpdateStats(act);
  auto translate = TranslateMilestoneData();
  co_await std::move(translate);
}

// A row whose tab has no body goes under the milestone itself. The serial is shared by both tabs,
// so missions_4 may be followed by achievements_5 and row names do not repeat within the
// milestone.
GameObject& Milestone::MakeRow(const std::string& prefab, const std::string& tab) {
  GameObject* body = GetTabBody(tab);
  GameObject& row = gameObject().scene().InstantiatePrefab(
      prefab, body ? body : &gameObject(), tab + "_" + std::to_string(rowSerial_++));
  return row;
}

ZeltUtility::Task<void> Milestone::AddObjectives(int act) {
  if (!missionsDB_) co_return;
  for (const ZeltViewModel::MissionData& mission : missionsDB_->GetMissionsOfAct(act)) {
    GameObject& row = MakeRow(MissionElementRef, "missions");
    auto* element = row.GetComponent<MissionElement>();
    if (!element) {
      ZeltUtility::LogError("Milestone: the prefab " + MissionElementRef +
                            " has no MissionElement");
      // A row that cannot show its mission is removed at once, so it takes no room in the tab and
      // is not part of the total; the other missions still get their rows.
      row.scene().Destroy(row);
      continue;
    }
    auto data = element->SetData(mission, act);
    co_await std::move(data);
    // The row is registered after its data is set, so a lookup made during the wait does not find
    // it half filled. The list drives counting and painting, the index finds a row by id.
    missionRows_.push_back(element);
    missionIndex_[mission.id] = element;
    milestoneElements_.push_back(element);
  }
}

ZeltUtility::Task<void> Milestone::AddAchievements(int act) {
  if (!achievementsDB_) co_return;
  for (const ZeltViewModel::AchievementsData& item : achievementsDB_->GetAchievementsOfAct(act)) {
    auto add = AddAchievement(item);
    co_await std::move(add);
  }
}

// The item is taken by value because the coroutine can suspend: its own copy stays valid even if
// the caller's object does not.
ZeltUtility::Task<void> Milestone::AddAchievement(ZeltViewModel::AchievementsData item) {
  GameObject& row = MakeRow(AchievementElementRef, "achievements");
  auto* element = row.GetComponent<AchievementElement>();
  if (!element) {
    ZeltUtility::LogError("Milestone: the prefab " + AchievementElementRef +
                          " has no AchievementElement");
    row.scene().Destroy(row);
    co_return;
  }
  // A hidden achievement gets its row now but stays inactive, and so takes no height, until
  // UpdateAchievementAccomplishments shows it.
  row.SetActive(!item.isHidden);
  auto data = element->SetData(item);
  co_await std::move(data);
  achievementIndex_[item.id] = element;
  milestoneElements_.push_back(element);
}

ZeltUtility::Task<void> Milestone::UpdateAccomplishments() {
  // Passing false leaves the stored fresh list untouched while the milestone is being built.
  auto missions = UpdateMissionAccomplishments(false);
  co_await std::move(missions);
  auto achievements = UpdateAchievementAccomplishments();
  co_await std::move(achievements);
}

// Marks the rows of all accomplished missions and finds the new ones by comparison with the
// previous pass. With a remembered and a and b now accomplished, b alone turns fresh. Only if
// asked to save are the new ids added to the stored list.
ZeltUtility::Task<void> Milestone::UpdateMissionAccomplishments(bool saveFreshAccomplishements) {
  const std::vector<std::string> accomplished =
      CoreKeeper::instance().GetAccomplishedMissions("Act", act_);
  std::vector<std::string> fresh;
  for (const std::string& id : accomplished) {
    auto found = missionIndex_.find(id);
    // An accomplished mission without a row here is passed over; it counts neither as fresh nor in
    // the totals.
    if (found == missionIndex_.end()) continue;
    MissionElement* element = found->second;
    // A row still waiting to be looked at keeps its fresh look when the act's rows are
    // refreshed (at the change of act).
    const bool wasFresh = element->isFreshAccomplishment();
    auto mark = element->MarkAsAccomplished();
    co_await std::move(mark);
    if (wasFresh) element->MarkAsFreshAccomplished();
    if (!Contains(markedAccomplishedMissions_, id)) {
      element->MarkAsFreshAccomplished();
      if (!Contains(fresh, id)) fresh.push_back(id);
    }
  }
  // Replaced after the comparison, not before, or no mission could ever be found new. From here on
  // these ids are known and will not be reported as fresh again.
  markedAccomplishedMissions_ = accomplished;
  if (saveFreshAccomplishements && !fresh.empty())
    StoreFreshList(FreshMissionsKey(act_), fresh, true);
  ShowCounts();
}

ZeltUtility::Task<void> Milestone::UpdateAchievementAccomplishments() {
  const std::vector<std::string> accomplished =
      CoreKeeper::instance().GetAccomplishedAchievements("Act", act_);
  // Counted from zero on each pass, so repeated updates do not add up.
  int count = 0;
  for (const std::string& id : accomplished) {
    if (auto found = achievementIndex_.find(id); found != achievementIndex_.end()) {
      auto mark = found->second->MarkAsAccomplished();
      co_await std::move(mark);
      found->second->gameObject().SetActive(true);
      ++count;
      continue;
    }
    const ZeltViewModel::AchievementsData* data =
        achievementsDB_ ? achievementsDB_->findAchievementById(id) : nullptr;
    // An achievement that belongs to another act is left out here. Suppose x has a row, y has act
    // -1 and z belongs to a different act: x and y are counted, z is not. On the next pass y is
    // found in the index and gets no second row.
    if (!data || data->act != -1) continue;
    // An achievement of no act: shown in the act in which it was accomplished.
    auto add = AddAchievement(*data);
    co_await std::move(add);
    auto found = achievementIndex_.find(id);
    // AddAchievement registers nothing when the prefab lacks its element, so the row has to be
    // looked up again.
    if (found == achievementIndex_.end()) continue;
    auto mark = found->second->MarkAsAccomplished();
    co_await std::move(mark);
    GameObject& row = found->second->gameObject();
    // Moves the late row to second place. With four children the index is min(1, 3) = 1; if the
    // row is the single child it is min(1, 0) = 0, which stays in range.
    row.SetSiblingIndex(std::min<int>(1, static_cast<int>(row.parent()->childCount()) - 1));
    row.SetActive(true);
    ++count;
  }
  achievementCount_ = count;
  ShowCounts();
}

// Counts rows and not ids, so the number shown cannot exceed the total it is shown against.
int Milestone::accomplishedMissionCount() const {
  int count = 0;
  for (const MissionElement* row : missionRows_)
    if (row->IsAccomplished()) ++count;
  return count;
}

// Missions read as done out of all, such as "2/5", while achievements show just the number
// accomplished.
void Milestone::ShowCounts() {
  const std::string missions =
      std::to_string(accomplishedMissionCount()) + "/" + std::to_string(missionRows_.size());
  for (const auto& label : missionAccomplishmentCounts)
    if (label) label->SetText(missions);
  for (const auto& label : achievementAccomplishmentCounts)
    if (label) label->SetText(std::to_string(achievementCount_));
}

void Milestone::UpdateStats(int act) {
  CoreKeeper& keeper = CoreKeeper::instance();
  try {
    if (numDeaths) numDeaths->SetText(std::to_string(keeper.GetDeathCount("Act", act)));
    if (numYears) numYears->SetText(std::to_string(WholeYears(keeper.GetDuration("Act", act))));
    if (numLawChanges)
      numLawChanges->SetText(std::to_string(keeper.GetNumLawChanges("Act", act)));
    if (numRevealedCards)
      numRevealedCards->SetText(std::to_string(keeper.GetNumRevealedCards("Act", act)));
  } catch (const std::exception& error) {
    ZeltUtility::LogWarning(std::string("Milestone: the act's statistics: ") + error.what());
    // Figures set before the failure stay; the remaining ones and the law level keep what they
    // showed.
    return;
  }
  if (!lawLevel) return;
  const int level = keeper.GetLawRateAverage("Act", act);
  // The colour changes at once, while the title follows when its translation is ready.
  lawLevel->color = LawLevelColor(level);
  // The label is translated in the component's own sequence: statistics refresh on every card.
  Kelo::Platform::Ref<Kelo::Platform::Text> label = lawLevel;
  // The label and level are parameters, not captures: parameters are kept in the coroutine's
  // frame, while captures would go with this lambda at the end of UpdateStats, with the
  // translation still running.
  auto translate = [](Kelo::Platform::Ref<Kelo::Platform::Text> text,
                      int lawLevel) -> ZeltUtility::Task<void> {
    std::string title;
    try {
      auto lookup = TranslateLawLevel(lawLevel);
      title = co_await std::move(lookup);
    } catch (const std::out_of_range&) {
      // A level without a title leaves the label's text as it was.
      co_return;
    }
    // The label may have been destroyed during the wait.
    if (text) text->SetText(title);
  };
  if (isActiveAndEnabled()) {
    // An inactive milestone borrows the handler to run the translation. If neither is active, the
    // old title stays until a later update.
    StartSequence(translate(label, level), "Milestone.UpdateStats");
  } else if (roadmapContentHandler_ && roadmapContentHandler_->isActiveAndEnabled()) {
    roadmapContentHandler_->StartSequence(translate(label, level), "Milestone.UpdateStats");
  }
}

void Milestone::ToggleMarkAsLatestMilestone(bool isLatest) {
  if (year) year->fontSize = isLatest ? currentYearFontSize : otherYearFontSize;
}

void Milestone::MarkMissionBtnWithFreshAccomplishment() {
  hasFreshMissionsAccomplished_ = true;
  // HasFreshContent reads this hidden background as the sign of fresh missions, so it must be
  // switched together with the beacon.
  if (missionsBtnCountBgImage) missionsBtnCountBgImage->SetActive(false);
  if (BeaconImage) BeaconImage->gameObject().SetActive(true);
}

void Milestone::AttachOnClickMilestoneToggleListener(OnToggleMilestoneDelegate listener) {
  Kelo::Platform::Ref<Milestone> self(this);
  for (const Tab& tab : tabs) {
    if (!tab.tabButton) continue;
    const std::string code = tab.code;
    // The handler holds its own copy of the code and tests the reference, so a click that arrives
    // after the milestone is gone does nothing.
    tab.tabButton->onClick.Add([self, listener, code] {
      if (self) listener(self->gameObject().name(), code);
    });
  }
}

// An unknown mission is ignored, and an accomplished one keeps its look instead of blinking.
void Milestone::EnableMissionTextBlink(const std::string& missionId) {
  auto found = missionIndex_.find(missionId);
  if (found == missionIndex_.end() || found->second->IsAccomplished()) return;
  found->second->EnableBlink();
}

// Accomplished rows are skipped because the default colours would paint over their accomplished or
// fresh look.
void Milestone::DisableMissionTextBlink() {
  for (MissionElement* row : missionRows_)
    if (!row->IsAccomplished()) row->SetDefaultColors();
}

// May be repeated on a selected milestone, as OpenTab does on every call: the same width gives a
// difference of zero and the rest sets the same values again.
void Milestone::SelectMilestone() {
  selected_ = true;
  ChangeButtonWrapperWidth(selectedWrapperWidth);
  if (headerBorderImage) {
    if (!selectedHeaderBorderSprite.empty()) headerBorderImage->SetSprite(selectedHeaderBorderSprite);
    headerBorderImage->color = freshMilestone_ ? freshAccomplishmentColor : headerBorderImageColor;
  }
  if (headerBackgroundImage) headerBackgroundImage->color = kSelectedHeaderColor;
  if (connectingImage) connectingImage->color = kSelectedConnectingColor;
  if (year) year->color = selectedHeaderButtonImageColor;
  // The button's parent is switched, not the button, so a tab button needs a parent object.
  for (const Tab& tab : tabs)
    if (tab.tabButton) tab.tabButton->gameObject().parent()->SetActive(true);
  if (statsPanel) statsPanel->SetActive(true);
  ToggleSelectedHeaderImageColors();
}

void Milestone::UnselectMilestone() {
  selected_ = false;
  ChangeButtonWrapperWidth(unselectedWrapperWidth);
  if (headerBorderImage) {
    if (!defaultHeaderBorderSprite.empty()) headerBorderImage->SetSprite(defaultHeaderBorderSprite);
    headerBorderImage->color = freshMilestone_ ? freshAccomplishmentColor : headerBorderImageColor;
  }
  if (headerBackgroundImage) headerBackgroundImage->color = kUnselectedHeaderColor;
  if (connectingImage) connectingImage->color = defaultConnectingImageColor;
  if (year) year->color = selectedMilestoneHeaderImageColor;
  // With false the stored list survives. The fresh looks go away here only if the missions tab has
  // been opened since they were set.
  UnmarkFreshMissionsAccomplished(false);
  for (const Tab& tab : tabs) {
    if (tab.tabBody) tab.tabBody->SetActive(false);
    if (tab.tabButton) tab.tabButton->gameObject().parent()->SetActive(false);
  }
  if (statsPanel) statsPanel->SetActive(false);
  // Forgetting the tab lets the next OpenTab for the same code run in full instead of returning
  // early.
  selectedTabName_.clear();
  PaintTabs(false);
}

// Closes a selected milestone when it is disabled, so that it comes back in the unselected state
// with no tab open.
void Milestone::OnDisable() {
  if (selected_) UnselectMilestone();
}

void Milestone::OpenTab(std::string code) {
  // Comes before the early return, so a repeated click on the open tab still restores the selected
  // look, without sound or any change to fresh state.
  SelectMilestone();
  if (selectedTabName_ == code) return;
  ZeltController::AudioKeeper::instance().Play("tap");
  for (const Tab& tab : tabs)
    if (tab.tabBody) tab.tabBody->SetActive(tab.code == code);
  selectedTabName_ = code;
  ToggleSelectedHeaderImageColors();
  // Runs while the fresh flag is still set, which is why the rows keep their highlight on the
  // first opening of the missions tab: the stored list is cleared, the looks stay and the flag
  // drops below. Opening achievements afterwards finds the flag down, hides the beacon and paints
  // the rows plain.
  UnmarkFreshMissionsAccomplished(code == "missions");
  // Opening either tab ends the act's stored freshness. The flag in memory stays, so the header
  // and node keep their fresh look for now.
  StoreInt(FreshActKey(act_), 0);
  if (code == "missions") hasFreshMissionsAccomplished_ = false;
}

// Chooses among three colours: one for all tabs while the milestone is unselected, and otherwise
// one for the open tab and another for the rest.
void Milestone::PaintTabs(bool selectedLook) {
  for (const Tab& tab : tabs) {
    if (!tab.tabButton) continue;
    GameObject& button = tab.tabButton->gameObject();
    const bool open = selectedLook && tab.code == selectedTabName_;
    if (auto* own = button.GetComponent<Kelo::Platform::Image>()) {
      const std::string& sprite = open ? tabActiveSprite : tabDefaultSprite;
      if (!sprite.empty()) own->SetSprite(sprite);
    }
    const Color color = !selectedLook ? accomplishedRowColor
                        : open        ? selectedHeaderButtonImageColor
                                      : selectedMilestoneHeaderImageColor;
    std::vector<Kelo::Platform::Graphic*> graphics;
    button.GetComponentsInChildren(graphics, true);
    for (Kelo::Platform::Graphic* graphic : graphics) {
      if (&graphic->gameObject() == &button) continue;  // the button's own background
      // The beacon sits out the repainting and gets its own colour at the end, whatever the state
      // of the tab.
      if (BeaconImage && graphic == BeaconImage.get()) continue;
      graphic->color = color;
    }
  }
  if (BeaconImage) BeaconImage->color = freshAccomplishmentColor;
}

void Milestone::ToggleSelectedHeaderImageColors() { PaintTabs(true); }

// Looks and stored list are handled separately. While the flag is set the looks are left alone,
// even when the list is cleared.
void Milestone::UnmarkFreshMissionsAccomplished(bool resetFreshMissions) {
  if (!hasFreshMissionsAccomplished_) {
    if (missionsBtnCountBgImage) missionsBtnCountBgImage->SetActive(true);
    if (BeaconImage) BeaconImage->gameObject().SetActive(false);
    for (MissionElement* row : missionRows_) {
      if (!row->isFreshAccomplishment()) continue;
      row->PaintAccomplished();
    }
  }
  if (resetFreshMissions) StoreFreshList(FreshMissionsKey(act_), {}, false);
}

// Gives null for an unknown tab or one without a body; MakeRow and Relayout both allow for it.
GameObject* Milestone::GetTabBody(const std::string& tabName) const {
  for (const Tab& tab : tabs)
    if (tab.code == tabName) return tab.tabBody.get();
  return nullptr;
}

// Waits inside the walk over missionRows_, so no mission row may be added until it has finished;
// SetData calls it after all rows exist.
ZeltUtility::Task<void> Milestone::TranslateMilestoneData() {
  if (actName) {
    // For act 2 the key is "act.2.n".
    auto name = Translate("act." + std::to_string(act_) + ".n");
    const std::string text = co_await std::move(name);
    actName->SetText(text);
  }
  for (MissionElement* row : missionRows_) {
    auto translate = row->TranslateMission();
    co_await std::move(translate);
  }
  for (auto& [id, row] : achievementIndex_) {
    auto translate = row->TranslateAchievementElement();
    co_await std::move(translate);
  }
}

void Milestone::ChangeButtonWrapperWidth(float newWidth) {
  if (!buttonWrapperRect) return;
  Kelo::Platform::RectLayout layout = buttonWrapperRect->rect();
  const float difference = newWidth - layout.size.x;
  layout.size.x += difference;
  buttonWrapperRect->SetRect(layout);
  // Moving by half the change keeps the right edge of a centred rect in place: going from 200 to
  // 260 wide shifts it 30 to the left, and going back shifts it 30 to the right.
  buttonWrapperRect->transform.position.x -= difference / 2;
}

// Restores the marks from the stored list. Ids without a row are passed over, but any stored id is
// enough to light the beacon and return true.
bool Milestone::MarkAsFreshAccomplishements() {
  const std::vector<std::string> fresh = ReadFreshList(FreshMissionsKey(act_));
  if (fresh.empty()) return false;
  for (const std::string& id : fresh)
    if (auto found = missionIndex_.find(id); found != missionIndex_.end())
      found->second->MarkAsFreshAccomplished();
  MarkMissionBtnWithFreshAccomplishment();
  return true;
}

bool Milestone::MarkMilestoneAsFresh() {
  if (SceneServices::preferences().GetInt(FreshActKey(act_), 0) != 1) return false;
  if (headerBorderImage) headerBorderImage->color = freshAccomplishmentColor;
  // LateUpdate picks the node's sprite from this flag, and selecting or unselecting keeps the
  // header's fresh colour by it.
  freshMilestone_ = true;
  return true;
}

// Without a count background, freshness of the act itself is all that can be reported.
bool Milestone::HasFreshContent() const {
  return freshMilestone_ || (missionsBtnCountBgImage && !missionsBtnCountBgImage->activeSelf());
}

void Milestone::LateUpdate() {
  if (nodeImage) {
    // Without a fresh sprite the plain one serves for both states.
    const std::string& sprite = freshMilestone_ && !nodeFreshSprite.empty() ? nodeFreshSprite : nodeSprite;
    if (!sprite.empty()) nodeImage->SetSprite(sprite);
  }
  // Done after each frame's updates, so code that shows, hides or adds rows does not have to ask
  // for a new layout.
  Relayout();
}

// Stacks the parts downwards, hence the negative positions. With a header of 100, tabs of 50,
// three active rows at a pitch of 40, statistics of 80 and spacing of 10, the body sits at -150,
// the statistics at -270 and the height becomes 360. Unselected, it is just 110.
void Milestone::Relayout() {
  float height = headerHeight;
  if (selected_) {
    height += tabsHeight;
    if (GameObject* body = GetTabBody(selectedTabName_)) {
      int rows = 0;
      for (const auto& child : body->children())
        if (child->activeSelf()) ++rows;
      body->transform.position.y = -height;
      height += rows * rowPitch;
    }
    if (statsPanel) {
      statsPanel->transform.position.y = -height;
      height += statsHeight;
    }
  }
  height += spacing;
  Kelo::Platform::RectLayout layout = gameObject().rect();
  // The rect is written only when the height has changed; unchanged inputs give exactly the same
  // sum, so the exact comparison is enough.
  if (layout.size.y != height) {
    layout.size.y = height;
    gameObject().SetRect(layout);
  }
}

}  // namespace ZeltViewGraphics
