#include "view/flow/start_error.h"

#include "localization/translations.h"
#include "view/flow/scene_services.h"

namespace ZeltViewGraphics {
namespace {

constexpr const char* kFallback =
    "Kelo cannot start: the game data or the saved game could not be read.\n{0}";

}  // namespace

std::string StartErrorReason(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

ZeltUtility::Task<std::string> StartErrorText(std::string reason) {
  auto lookup = SceneServices::translations().GetTranslation("start_error");
  std::string text = co_await std::move(lookup);
  if (text.empty()) text = kFallback;
  if (const auto at = text.find("{0}"); at != std::string::npos)
    text.replace(at, 3, reason);
  else
    text += "\n" + reason;
  co_return text;
}

}  // namespace ZeltViewGraphics
