// The registry holds exactly the classes a configuration may name, by kind, so that a
// missing or misspelled class cannot go unnoticed.
#include "game/game_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ZeltCardKeloGame {
namespace {

using ZeltUtility::ClassKind;

// Collects the short names of one kind's creatable classes, so the expected lists below need no
// namespace prefix. Being a set, it ignores registration order and would merge two classes sharing
// a short name.
std::set<std::string> Creatable(ClassKind kind) {
  std::set<std::string> names;
  for (const auto* info : GameClasses().Creatable(kind)) names.insert(info->ShortName());
  return names;
}

TEST(GameClasses, ExactlyTheConfigurableClassesByKind) {
  // Both the engine's pool and the game's own are creatable; the engine's classes share this
  // registry, so they must be listed as well.
  EXPECT_EQ(Creatable(ClassKind::CardPool), (std::set<std::string>{"CardPool", "KeloCardPool"}));
  EXPECT_EQ(Creatable(ClassKind::Card),
            (std::set<std::string>{"GameCard", "KeloGameCard", "MissionCard", "QuizCard", "RebootCard"}));
  EXPECT_EQ(Creatable(ClassKind::State),
            (std::set<std::string>{"GameState", "KeloGameState", "KeloRootState", "IndicatorState", "EffectState",
                                   "AlterEffectState", "BalanceEffectState", "FreezeEffectState", "SafeEffectState",
                                   "TransformerState", "IndicatorTransformerState", "CardState", "CardTableState",
                                   "CardCollectionState", "CharacterState", "TokenState", "GameRequestState",
                                   "HistoryState", "PastHistoryState", "LogState", "IndicatorLogState", "TaskState",
                                   "CharacterTaskState", "IndicatorTaskState", "LogBasedTaskState",
                                   "MultipleTaskState", "QuizState"}));
  // Compared as a whole, the set fails both for a rule that was never registered and for one
  // registered but not listed here. KeloGameRule is registered too, yet it is absent from this
  // list because only creatable rules count. A new rule therefore needs its registration and an
  // entry here.
  EXPECT_EQ(Creatable(ClassKind::Rule),
            (std::set<std::string>{
                // flow
                "DealCardRule", "DealRequestedCardRule", "DealWeightedRandomCardRule", "PutInDeckRule",
                "FreezeTableCardRule", "IncreaseDaysRule", "IncreaseRoundRule", "MoveToNextActRule",
                "HandleMaxYearRule", "RequestCardRule", "RequestCardIfIndicatorRule", "RequestGameoverRule",
                "RequestRebootRule", "HandleGameoverRule", "HandleRebootRule", "MarkGivenResponseRule",
                "MarkSeenCardRule", "MarkSeenCharacterRule", "InitCardBasedStateRule", "DoNothingRule",
                // indicators, effects, responses, characters
                "AlterIndicatorRule", "AlterRandomIndicatorRule", "BlockResponseRule", "ClearPredictionsRule",
                "DisableAllEffectsRule", "DisableEffectRule", "EnableEffectRule", "HandleCharacterStyleRule",
                "HandleEffectsRule", "HandleIndicatorsBalanceRule", "ObtainRandomBonusEffectRule",
                "RandomlyAlterIndicatorRule", "SetCharacterStateRule", "SetCharacterStyleRule", "SetIndicatorRule",
                "SetTokenRule",
                // logs
                "InitLogsRule",
                // missions and achievements
                "AccomplishAchievementRule", "AccomplishMissionRule", "AttemptAchievementRule", "AttemptMissionRule",
                "HandleCompositeTasksRule", "InitCompositeTasksRule", "UnAccomplishMissionRule",
                "UnAccomplishRandomMissionRule",
                // quiz
                "AnswerQuizRule", "HandleQuizRule", "StartQuizRule"}));
  // Counts the list above: 20 flow, 16 indicator, 1 log, 8 mission and achievement, and 3 quiz
  // rules make 48. Adding or removing a rule means changing this number along with the set.
  EXPECT_EQ(Creatable(ClassKind::Rule).size(), 48u);
  // KeloRuleCondition is missing for the same reason as KeloGameRule: it is registered as a base,
  // not as something a configuration can create.
  EXPECT_EQ(Creatable(ClassKind::Condition),
            (std::set<std::string>{"CardSeenCondition", "CharacterStateCondition", "HistoryActCondition",
                                   "HistoryYearCondition", "IndicatorRateCondition", "IndicatorStatCondition",
                                   "IsFirstMatchCondition", "MissionAccomplishedCondition",
                                   "MissionAttemptedCondition", "ResponseGivenCondition"}));
}

// Walks all registered classes, not just the creatable ones, so the abstract bases are checked
// too. The EXPECT macros let the loop go on after a failure, so one run names every offending
// class.
TEST(GameClasses, EveryClassIsQualifiedAndDescribesItsBase) {
  for (const auto* info : GameClasses().Classes()) {
    const auto& name = info->QualifiedName();
    EXPECT_TRUE(name.starts_with("ZeltCardKeloGame.") || name.starts_with("ZeltCardGameEngine.")) << name;
    // The five names left out are the engine's root classes, one for each kind, which have no base
    // to name. Classes of kind Other are exempt as well.
    if (info->Kind() != ClassKind::Other && info->ShortName() != "GameState" && info->ShortName() != "GameCard" &&
        info->ShortName() != "CardPool" && info->ShortName() != "GameRule" && info->ShortName() != "RuleCondition") {
      EXPECT_NE(info->Base(), nullptr) << name << " must name its base so its inherited properties are described";
    }
  }
}

}  // namespace
}  // namespace ZeltCardKeloGame
