#include "game/character_state.h"

#include "game/log_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& CharacterState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<CharacterState>("ZeltCardKeloGame.CharacterState", ClassKind::State,
                                   &KeloGameState::StaticClassInfo())
          .Field("State", &CharacterState::State)
          .Field("CurrentStyle", &CharacterState::CurrentStyle)
          .Field("IsTemporaryStyle", &CharacterState::IsTemporaryStyle, Access::Internal)
          .Field("PreviousStyle", &CharacterState::PreviousStyle, Access::Internal)
          .Field("SeenStyles", &CharacterState::SeenStyles, Access::Internal)
          .StateFactory()
          .Build();
  return info;
}

std::shared_ptr<CharacterState> CharacterState::PastHistory() {
  return StateAs<CharacterState>(PastHistoryState());
}

void CharacterState::SetStyle(const std::string& StyleID, bool IsTemporary) {
  if (!IsTemporaryStyle) PreviousStyle = CurrentStyle;
  CurrentStyle = StyleID;
  IsTemporaryStyle = IsTemporary;
}

void CharacterState::RemoveTemporaryStyle() {
  if (!IsTemporaryStyle) return;
  CurrentStyle = PreviousStyle;
  IsTemporaryStyle = false;
}

bool CharacterState::IsSeen(const std::optional<std::string>& StyleID) const {
  return StyleID ? SeenStyles.Contains(*StyleID) : !SeenStyles.empty();
}

void CharacterState::SetAsSeen() {
  if (!SeenStyles.Add(CurrentStyle)) return;
  bool firstEver = false;
  if (auto twin = PastHistory()) firstEver = twin->SeenStyles.Add(CurrentStyle);
  auto root = RootState();
  if (!root) return;
  if (auto log = root->CharacterLog()) log->NewEntry(ID() + ":" + CurrentStyle, 0, firstEver);
}

void CharacterState::OnReset() {
  SeenStyles.Clear();
  State.clear();
  PreviousStyle.clear();
  CurrentStyle.clear();
  IsTemporaryStyle = false;
}

std::shared_ptr<KeloGameState> KeloRootState::Characters() {
  return Container("Characters");
}

std::shared_ptr<CharacterState> KeloRootState::Character(const std::string& ID) {
  auto characters = Characters();
  return characters ? StateAs<CharacterState>(characters->Get(ID)) : nullptr;
}

}  // namespace ZeltCardKeloGame
