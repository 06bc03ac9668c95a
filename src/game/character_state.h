// One state per character ("Characters.<character ID>"): a free state label set by rules,
// the style (picture variant) shown now, possibly a temporary one, and the styles seen
// in this match.
//
// Seen styles accumulate across matches in the character's past-history twin, which
// the reset at a new match does not reach; the character log records each style once
// per match and marks its first sighting ever.
//
// One thread at a time, like the whole tree.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class CharacterState : public KeloGameState {
  KELO_STATE(CharacterState)

 public:
  explicit CharacterState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  std::string State;         // free label, set by rules
  std::string CurrentStyle;  // the style shown now
  // Internal: whether CurrentStyle is temporary, and the style to return to then.
  bool IsTemporaryStyle = false;
  std::string PreviousStyle;
  OrderedSet<std::string> SeenStyles;  // internal: styles seen in this match

  // The twin under "PastHistory" as a character; nullptr without one. Throws
  // StateClassError when the twin is of another class.
  std::shared_ptr<CharacterState> PastHistory();

  // Shows StyleID, temporary exactly when IsTemporary. While a temporary style is
  // shown, PreviousStyle keeps the style from before the first temporary one.
  void SetStyle(const std::string& StyleID, bool IsTemporary);
  // Back to PreviousStyle when the current style is temporary; otherwise nothing.
  void RemoveTemporaryStyle();
  // With a style: whether it was seen in this match. Without (as opposed to an empty
  // string): whether any style was.
  bool IsSeen(const std::optional<std::string>& StyleID = std::nullopt) const;
  // Records that CurrentStyle has been seen. Once per style and match: adds it to
  // SeenStyles and to the twin's, and appends ID + ":" + style with value 0 to the
  // character log, passed on to the past history only when the twin had never seen the
  // style. Nothing is logged when the tree has no character log.
  void SetAsSeen();

 protected:
  // Nothing seen, empty labels and styles, not temporary.
  void OnReset() override;
};

}  // namespace ZeltCardKeloGame
