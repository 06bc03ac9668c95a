// The look-up every display model makes: a key's text in the current language, with the
// caller's fallback for a key the table lacks (or a table that could not be loaded).
#pragma once

#include <string>

#include "localization/translations.h"
#include "runtime/task.h"

namespace ZeltViewModel {

// The text of `key`, or `fallback` when the table gives empty text. Lazily started; loads the
// table first when none is loaded (see Translations::GetTranslation). Expects: `translations`
// outlives the task. Thread: main, with a current Scheduler when a load is needed.
ZeltUtility::Task<std::string> TranslationOr(ZeltLocalization::Translations& translations,
                                             std::string key, std::string fallback);

}  // namespace ZeltViewModel
