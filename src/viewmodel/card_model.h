// CardModel: the card on the table ready for display — its question, its answers in display
// order with their response identifiers, its blocked answers, its character and its tags.
//
// The card loader builds a new model for every card drawn: it fills name, characterId and
// tags, calls SetAnswers and SetBlockedAnswers with what the core keeper reports, awaits
// Translate, and publishes the model through the ViewModel. Positions are the card's corners:
// 0 upper left, 1 upper right, 2 lower right, 3 lower left, -1 none.
//
// Answer order: the response identifiers sorted as text ("10" before "2"); the answer at
// position i is named "a" + (identifier + 1), so identifiers are decimal integers.
//
// Translation keys: character name <characterId>.n, question <name>.q, answer
// <name>.<answer name>. A missing name or question is empty; a missing answer reads as its key.
//
// Thread: main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "localization/translations.h"
#include "reflect/ordered_map.h"
#include "runtime/task.h"

namespace ZeltViewModel {

using ZeltUtility::OrderedSet;

class CardModel {
 public:
  std::string name;      // the card identifier
  std::string question;  // translated by Translate
  // One text per response in display order: the answer names after SetAnswers, their
  // translations after Translate.
  std::vector<std::string> answers;
  std::vector<std::string> answerValues;  // the response identifiers in display order
  // The blocked response identifiers; unset until SetBlockedAnswers.
  std::optional<OrderedSet<std::string>> blockedAnswers;
  std::string characterId;
  std::string characterName;  // translated by Translate
  std::vector<std::string> tags;
  bool IsMainMissionCard = false;  // set by the card loader

  // Fills answerValues (sorted as text) and answers (their answer names). Throws
  // std::invalid_argument for an identifier that is not a decimal integer, naming it.
  void SetAnswers(const OrderedSet<std::string>& answersHashset);
  void SetBlockedAnswers(OrderedSet<std::string> blockedAnswersHashset) {
    blockedAnswers = std::move(blockedAnswersHashset);
  }

  // Fills characterName, question and every answer text, one look-up after another in that
  // order. Run it once per model: it replaces the answer names it reads. Lazily started; the
  // model and `translations` must outlive the task.
  ZeltUtility::Task<void> Translate(
      ZeltLocalization::Translations& translations = ZeltLocalization::Translations::Shared());

  // The response identifier shown at pos: for pos 4 and above, pos as decimal text (responses
  // that no corner shows); otherwise the entry at pos, or empty when there is none.
  std::string GetAnswerValue(int pos) const;
  // Whether the answer at ansPos may not be chosen: every answer of a dice card (a die
  // chooses); an answer whose response identifier is blocked; a position without an answer.
  bool IsResponseBlocked(int ansPos) const;

  bool IsRebootCard() const { return HasTag("reboot"); }
  bool IsGameoverCard() const { return HasTag("gameover"); }
  bool IsDiceCard() const { return HasTag("dice"); }
  bool IsMissionCard() const { return HasTag("mission"); }
  // A reboot, game-over or dice card.
  bool IsSpecialCard() const { return IsRebootCard() || IsGameoverCard() || IsDiceCard(); }

  // "a" + (identifier + 1): "0" gives "a1". Throws as SetAnswers.
  static std::string AnswerName(const std::string& responseId);

 private:
  bool HasTag(const char* tag) const;
};

}  // namespace ZeltViewModel
