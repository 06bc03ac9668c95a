// The game's classes: registration of every class a configuration can name or a saved
// graph can hold, by family, and the registry with the engine's and the game's classes.
#pragma once

#include "reflect/reflect.h"

namespace ZeltCardKeloGame {

// The engine's classes and every family below, registered once.
const ZeltUtility::ClassRegistry& GameClasses();

// The families; each is defined beside its classes.
void RegisterCoreGameClasses(ZeltUtility::ClassRegistry& Registry);   // bases, root, pool
void RegisterLogClasses(ZeltUtility::ClassRegistry& Registry);        // history, logs
void RegisterModelClasses(ZeltUtility::ClassRegistry& Registry);      // indicators, effects, cards, table
void RegisterFlowRules(ZeltUtility::ClassRegistry& Registry);         // dealing, deck, calendar, requests...
void RegisterConditions(ZeltUtility::ClassRegistry& Registry);        // the rule conditions
void RegisterIndicatorRules(ZeltUtility::ClassRegistry& Registry);    // indicators, effects, responses, characters
void RegisterTaskClasses(ZeltUtility::ClassRegistry& Registry);       // missions and achievements
void RegisterQuizClasses(ZeltUtility::ClassRegistry& Registry);       // the quiz

}  // namespace ZeltCardKeloGame
