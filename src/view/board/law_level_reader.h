// The current law level for the balances, which also live on screens that exist before the
// game core is connected: without a core there is no level to show yet.
#pragma once

#include <optional>
#include <string_view>

namespace ZeltViewGraphics {

// The core keeper's current law level brought into -2..2 (see ShownLawLevel), or nothing while
// the keeper has no core. Main thread.
std::optional<int> ReadShownLawLevel(std::string_view who);

}  // namespace ZeltViewGraphics
