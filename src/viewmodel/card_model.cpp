#include "viewmodel/card_model.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <system_error>

#include "viewmodel/translation_lookup.h"

namespace ZeltViewModel {

using ZeltUtility::Task;

std::string CardModel::AnswerName(const std::string& responseId) {
  long long value = 0;
  const char* begin = responseId.data();
  const char* end = begin + responseId.size();
  auto [stop, error] = std::from_chars(begin, end, value);
  if (responseId.empty() || error != std::errc() || stop != end) {
    throw std::invalid_argument("response identifier \"" + responseId +
                                "\" is not a decimal integer");
  }
  return "a" + std::to_string(value + 1);
}

void CardModel::SetAnswers(const OrderedSet<std::string>& answersHashset) {
  std::vector<std::string> values = answersHashset.Items();
  std::sort(values.begin(), values.end());
  std::vector<std::string> names;
  names.reserve(values.size());
  for (const std::string& value : values) names.push_back(AnswerName(value));
  answerValues = std::move(values);
  answers = std::move(names);
}

Task<void> CardModel::Translate(ZeltLocalization::Translations& translations) {
  // Each look-up is named before it is awaited: g++ 12 destroys temporaries built inside a
  // co_await expression twice.
  Task<std::string> nameLookup = TranslationOr(translations, characterId + ".n", "");
  characterName = co_await nameLookup;
  Task<std::string> questionLookup = TranslationOr(translations, name + ".q", "");
  question = co_await questionLookup;
  for (std::string& answer : answers) {
    std::string key = name + "." + answer;
    Task<std::string> answerLookup = TranslationOr(translations, key, key);
    answer = co_await answerLookup;
  }
}

std::string CardModel::GetAnswerValue(int pos) const {
  if (pos >= 4) return std::to_string(pos);
  if (pos < 0 || pos >= static_cast<int>(answerValues.size())) return {};
  return answerValues[static_cast<std::size_t>(pos)];
}

bool CardModel::IsResponseBlocked(int ansPos) const {
  if (IsDiceCard()) return true;
  const std::string value = GetAnswerValue(ansPos);
  if (value.empty()) return true;
  // The blocked set holds response identifiers, so the position is looked up through the
  // identifier shown there (the two coincide only when the identifiers are 0, 1, 2, ...).
  return blockedAnswers && blockedAnswers->Contains(value);
}

bool CardModel::HasTag(const char* tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace ZeltViewModel
