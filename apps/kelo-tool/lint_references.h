// What a game configuration names, and where: the cards it deals or asks for, the
// characters and styles, missions and achievements, the translation keys its cards,
// effects and tokens need. The designer's checks (lint.h) compare these with the content
// databases and translation tables; the simulator (simulation.h) takes from them the
// missions and achievements a match could accomplish.
//
// Each reference carries the place in the documents where it is made, as a designer looks
// for it:
//   Cards[12] (card "mayor_01")
//   Cards[12] (card "mayor_01").ResponseRules[2] (SetCharacterStyleRule)
//   RoundRules[3] (RequestCardRule).Conditions[0] (CardSeenCondition)
//   States[7] (state "Characters.mayor")
// Indices count within one document; with several documents each place starts with its
// document's file name ("act1.json: Cards[3] (card \"x\")").
//
// The collection reads rules, conditions and cards the way the configuration factory does
// (the same class names, the same property matching), by creating each object from the
// class registry and applying its "Parameters"; so it expects documents that build an
// engine, and the engine built from them for what only the built tree knows (effects,
// tokens, the tasks that composite tasks generate).
//
// Thread: any, one collection at a time per engine.
#pragma once

#include <string>
#include <vector>

#include "game/kelo_root_state.h"
#include "reflect/reflect.h"

namespace ZeltCardGameEngine {
class CardPool;
}

namespace KeloTool {

struct NamedReference {
  std::string id;
  std::string place;
};

struct StyleReference {
  std::string character;
  std::string style;
  std::string place;
};

// One card object of the documents (a card ID given twice has two entries).
struct CardEntry {
  std::string id;
  std::string place;
  std::string character;                // empty when the card names none
  std::vector<std::string> responses;   // of its response rules, each once, in document order
  bool hasDeckRule = false;             // a PutInDeckRule among its deck rules
  bool isRebootCard = false;
  std::string rebootIndicator;          // a reboot card's indicator
  bool isQuizCard = false;
  std::vector<int> acts;
};

struct ConfigurationReferences {
  std::vector<CardEntry> cards;
  // Card, rule and condition objects whose class does not exist: the factory leaves them
  // out silently. `id` is the class name as normalised.
  std::vector<NamedReference> missingClasses;
  // Places of response rules whose "ResponseIDs" is an empty list.
  std::vector<std::string> responseRulesWithoutIDs;
  // Response IDs that are not decimal integers (no answer name can be made of them).
  std::vector<NamedReference> badResponseIDs;
  // Cards that rules ask for or deal by name.
  std::vector<NamedReference> requestedCards;
  // Cards that conditions test.
  std::vector<NamedReference> testedCards;
  std::vector<NamedReference> characters;
  std::vector<StyleReference> styles;
  // The style that the "Characters" template gives every character; empty id when none.
  NamedReference templateStyle;
  std::vector<NamedReference> missions;
  std::vector<NamedReference> achievements;
  // Counters: tasks of the "Missions" group that a States object declares and that rules
  // only count (AttemptMissionRule, MissionAttemptedCondition) — nothing accomplishes
  // them or tests them for accomplishment. They are the rules' bookkeeping, not missions a
  // player is shown, so they need no database entry and no texts; they are not in
  // `missions`. A counted task that no States object declares stays a mission, so a
  // misspelt ID in an attempt rule is still reported.
  std::vector<NamedReference> counters;
  // Translation keys the configuration needs: questions, answers, names of the cards'
  // characters, effect tooltips, token values. In document order, repeats included.
  std::vector<NamedReference> translationKeys;
  // Indicators whose ends request reboot cards (HandleIndicatorsBalanceRule).
  std::vector<std::string> rebootIndicators;
  bool hasQuizRule = false;  // a HandleQuizRule requests quiz cards
  int lastAct = 0;           // the highest act that cards and conditions name
};

// Collects the references of the documents (in merge order, with their file names) whose
// merged form is `merged`; `root` and `pool` are those of an engine built from `merged`.
ConfigurationReferences CollectReferences(const std::vector<ZeltUtility::Json>& documents,
                                          const std::vector<std::string>& names, const ZeltUtility::Json& merged,
                                          ZeltCardKeloGame::KeloRootState& root, ZeltCardGameEngine::CardPool& pool);

// The answer name of a response ID ("0" gives "a1"); empty when the ID is not a decimal
// integer.
std::string AnswerName(const std::string& responseId);

// Response IDs in display order: ascending text order, as the card shows them.
std::vector<std::string> DisplayOrder(std::vector<std::string> responses);

}  // namespace KeloTool
