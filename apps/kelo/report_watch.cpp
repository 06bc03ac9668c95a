// The report's "watch": what the live-reloading game has done (watch_session.h), null when the
// game is not watching.
#include <nlohmann/json.hpp>

#include "watch_session.h"

namespace KeloApp {

nlohmann::ordered_json ReadWatchReport(Kelo::Platform::Engine&) {
  const auto* session = WatchSession::Current();
  return session ? session->Report() : nlohmann::ordered_json(nullptr);
}

}  // namespace KeloApp
