#include "viewmodel/translation_lookup.h"

namespace ZeltViewModel {

ZeltUtility::Task<std::string> TranslationOr(ZeltLocalization::Translations& translations,
                                             std::string key, std::string fallback) {
  // Named first: g++ 12 destroys temporaries built inside a co_await expression twice.
  ZeltUtility::Task<std::string> lookup = translations.GetTranslation(key);
  std::string text = co_await lookup;
  if (text.empty()) co_return fallback;
  co_return text;
}

}  // namespace ZeltViewModel
