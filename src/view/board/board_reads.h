// The board's reads of the engine's effects through the core keeper, tolerant of a game whose
// state lacks one of the effects the board knows ("inc", "dec", "freeze", "safe" per force,
// "gl.pred"): such an effect counts as off, and the first read of each missing one logs a
// warning, so the board still draws the rest. Main thread.
#pragma once

#include <string>

namespace ZeltViewGraphics::BoardReads {

// Whether the effect `effect` of the group `code` ("" for a global effect) is enabled.
bool EffectEnabled(const std::string& effect, const std::string& code);
// Its rounds left (0 when missing).
int EffectRounds(const std::string& effect, const std::string& code);
// Its level as decimal text ("0" when missing).
std::string EffectLevel(const std::string& effect, const std::string& code);

}  // namespace ZeltViewGraphics::BoardReads
