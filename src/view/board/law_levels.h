// Law levels on the board's balances: the trigger names of the balance animations and the
// clamp that keeps a bad level from breaking a refresh.
//
// The engine keeps the law level in -2..2; a configuration that lets it leave that range is an
// error in the data, but the board must still draw, so it shows the nearest level and warns.
// Thread: main only (the warning goes to the log).
#pragma once

#include <string>
#include <string_view>

namespace ZeltViewGraphics {

inline constexpr int kMinLawLevel = -2;
inline constexpr int kMaxLawLevel = 2;

// `level` brought into -2..2. Outside that range logs a warning naming `who` and the level.
int ShownLawLevel(int level, std::string_view who);

// The balance trigger of a law level: -2 "VB 2", -1 "VB 1", 0 "NEUTRO", 1 "HM 1", 2 "HM 2".
// Expects a level in -2..2 (pass it through ShownLawLevel first); others give "NEUTRO".
std::string BalanceTrigger(int level);

// The trigger that shows a level on an inactive law button without its change animation:
// "VB 2 INACT", "VB 1 INACT", "HM 1 INACT", "HM 2 INACT"; empty for 0.
std::string InactiveBalanceTrigger(int level);

}  // namespace ZeltViewGraphics
