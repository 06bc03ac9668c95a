/*
 * Passes each effect query to the core keeper through one template that turns a CoreKeeperError
 * into the caller's fallback value. Other exceptions pass through.
 */
#include "view/board/board_reads.h"

#include <set>

#include "controller/core_keeper.h"
#include "runtime/log.h"

namespace ZeltViewGraphics::BoardReads {

namespace {

template <class F, class T>
T Read(const std::string& effect, const std::string& code, F read, T fallback) {
  try {
    return read(ZeltController::CoreKeeper::instance());
  } catch (const ZeltController::CoreKeeperError& e) {
    // Keyed by group and effect, such as "ex/inc", and kept for the process, so a board refreshed
    // at every card does not repeat the warning.
    static std::set<std::string> warned;
    if (warned.insert(code + "/" + effect).second)
      ZeltUtility::LogWarning(std::string("The indicator board shows the effect as off: ") + e.what());
    return fallback;
  }
}

}  // namespace

bool EffectEnabled(const std::string& effect, const std::string& code) {
  return Read(effect, code, [&](auto& keeper) { return keeper.getIndicatorEffect(effect, code); }, false);
}

int EffectRounds(const std::string& effect, const std::string& code) {
  return Read(effect, code, [&](auto& keeper) { return keeper.getIndicatorEffectRounds(effect, code); }, 0);
}

// The fallback is a std::string because Read returns its type; a bare literal would make that a
// char pointer.
std::string EffectLevel(const std::string& effect, const std::string& code) {
  return Read(effect, code, [&](auto& keeper) { return keeper.getEffectLevel(effect, code); },
              std::string("0"));
}

}  // namespace ZeltViewGraphics::BoardReads
