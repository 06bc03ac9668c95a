// The screens of kelo-tool play: what the game's card screen and death panels show, read from
// the engine through the core keeper and written as text.
//
// Reading and drawing are apart: a view is read (ReadCardView, ReadRebootPanel,
// ReadGameoverPanel) and then drawn (DrawCard, DrawPanel). A panel keeps its figures as they
// were read, because the panel is drawn again after a change of language while the game has
// moved on (the reboot card is answered at once); its texts are translation keys, looked up
// each time it is drawn. A card view is read again for every drawing.
//
// Thread: main thread, with the scheduler of PlayServices, like the facade.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controller/core_keeper.h"
#include "localization/translations.h"
#include "runtime/scheduler.h"
#include "runtime/task.h"
#include "terminal_style.h"
#include "viewmodel/card_model.h"

namespace KeloTool {

// What the screens read the game through. Every member is borrowed.
struct PlayServices {
  ZeltUtility::Scheduler& scheduler;
  ZeltController::CoreKeeper& keeper;
  ZeltLocalization::Translations& translations;

  // Runs a task of the facade to its end on the scheduler: its result, or its exception.
  template <class T>
  T Await(ZeltUtility::Task<T> task) {
    return scheduler.RunUntilComplete(std::move(task));
  }
  // The text of `key`, or `fallback` when the table has none.
  std::string Translate(const std::string& key, const std::string& fallback);
};

// A fixed text of the screens: the translation of key in the current language, or fallback
// (English) where the table lacks it, with "{0}", "{1}", ... replaced by args in order.
// Every text the terminal game shows comes through here, so that it follows the language.
std::string ScreenText(PlayServices& services, const std::string& key, const std::string& fallback,
                       const std::vector<std::string>& args = {});

// text ending with a full stop, unless it already ends a sentence (". ! ? …" or a closing quote
// after one), so that an answer ending in a full stop is not given a second.
std::string EndSentence(std::string text);

// The model of the card on the table, as the game's card loader builds it (character,
// answers in display order, blocked answers, tags), translated.
ZeltViewModel::CardModel LoadCardModel(PlayServices& services);

// The question with every "{token}" replaced by the translation of the token's value (a
// value without translation removes the placeholder).
std::string ReplaceTokens(PlayServices& services, std::string question);

// The indicators on the board, in board order, with the law rate last.
inline constexpr const char* kIndicators[] = {"ex", "an", "ai", "law"};
inline constexpr const char* kLawIndicator = "law";

struct IndicatorView {
  std::string id;
  std::string name;  // translated; empty when the table has no name for it
  int rate = 0;
  int minRate = 0;
  int maxRate = 100;
  std::string effect;  // "inc", "dec" or "freeze" (the first enabled in that order), or empty
  int effectRounds = 0;
  bool safe = false;
  int safeRounds = 0;
  std::string lawTitle;  // the law rate's level title (law only)
};

struct AnswerView {
  int position = 0;  // the corner: 0 upper left, 1 upper right, 2 lower right, 3 lower left
  std::string responseId;
  std::string text;
  bool blocked = false;
  // While the prediction effect is on: each indicator the answer would move, with '+' (it
  // will rise), '-' (it will not rise) at level 2 and with a predicted value, else '*'.
  std::vector<std::pair<std::string, char>> moves;
};

struct CardView {
  int year = 0;
  int act = 0;
  int round = 0;
  std::string actName;
  std::vector<IndicatorView> indicators;  // those the game has
  int predictionLevel = 0;                // 0 while the prediction effect is off
  std::string cardId;
  std::string characterName;
  std::string question;  // tokens replaced
  std::vector<AnswerView> answers;
  bool dice = false;
};

// Reads the card on the table. An indicator or effect that the configuration does not have is
// left out; everything else the facade cannot answer is its error.
CardView ReadCardView(PlayServices& services, const ZeltViewModel::CardModel& model);

// A text of a panel: a translation key with the text shown when the table lacks it; a
// literal is a fallback without a key.
struct PanelText {
  std::string key;
  std::string fallback;
};

struct PanelRow {
  PanelText label;
  PanelText value;
  int indent = 0;
};

struct PanelView {
  PanelText title;
  std::string cardId;       // the card whose question is the panel's description
  std::string characterId;  // the card's character, named above the description
  std::vector<PanelRow> rows;
};

// The reboot summary since the last reboot: years, prevailing law level, law changes. Read it
// before the reboot card is answered, which starts a new reboot page.
PanelView ReadRebootPanel(PlayServices& services, const ZeltViewModel::CardModel& model);
// The statistics of the whole log: deaths and deaths by reason, missions, achievements,
// years, prevailing law level, law changes, discovered characters.
PanelView ReadGameoverPanel(PlayServices& services, const ZeltViewModel::CardModel& model);

// Draws the card screen; the board is followed by a legend of its markers when it shows any.
void DrawCard(std::ostream& out, const TerminalStyle& style, PlayServices& services, const CardView& view);
void DrawPanel(std::ostream& out, const TerminalStyle& style, PlayServices& services,
               const PanelView& panel);

}  // namespace KeloTool
