#include "simulation.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/card_dealer.h"
#include "engine/random.h"
#include "game/card_states.h"
#include "game/card_table_state.h"
#include "game/cautious_policy.h"
#include "game/history_state.h"
#include "game/indicator_state.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_json_factory.h"
#include "game/log_state.h"
#include "game/quiz_state.h"
#include "game/task_state.h"
#include "lint_references.h"
#include "simulation_snapshot.h"

namespace KeloTool {

namespace {

using ZeltCardGameEngine::CardDealerPtr;
using ZeltCardGameEngine::GameStatePtr;
using ZeltCardGameEngine::Random;
using ZeltUtility::Json;
namespace Game = ZeltCardKeloGame;

// Lookups that never create nodes: observing a match must not change its tree.
GameStatePtr Child(const GameStatePtr& node, const std::string& id) {
  if (!node) return nullptr;
  const GameStatePtr* child = node->Children().Find(id);
  return child ? *child : nullptr;
}

template <class T>
std::shared_ptr<T> ChildAs(const GameStatePtr& node, const std::string& id) {
  return std::dynamic_pointer_cast<T>(Child(node, id));
}

GameStatePtr Root(const CardDealerPtr& dealer) { return dealer->GetGameContext()->GetRealState(); }

std::string TableCard(const GameStatePtr& root) {
  auto table = ChildAs<Game::CardTableState>(root, "CardTable");
  return table ? table->TableCard : std::string();
}

// The counters that tell a finished match from a running one.
struct MatchCounters {
  bool hasPastHistory = false;
  int totalMatches = 0;
  int totalDays = 0;
  int round = 0;
  int days = 0;

  static MatchCounters Of(const GameStatePtr& root) {
    MatchCounters c;
    if (auto past = ChildAs<Game::PastHistoryState>(root, "PastHistory")) {
      c.hasPastHistory = true;
      c.totalMatches = past->TotalMatches;
      c.totalDays = past->TotalDays;
    }
    if (auto history = ChildAs<Game::HistoryState>(root, "History")) {
      c.round = history->Round;
      c.days = history->Days;
    }
    return c;
  }

  // Whether a gameover restarted the engine between `before` and this.
  bool EndedSince(const MatchCounters& before) const {
    return before.hasPastHistory ? totalMatches > before.totalMatches : round < before.round;
  }
};

// The states of both shared generators, to rewind them for each trial of a response.
struct SharedGenerators {
  Random::State rules;
  Random::State states;

  static SharedGenerators Now() { return {Game::KeloGameRule::Rand().GetState(), Game::KeloGameState::Rand().GetState()}; }
  void Restore() const {
    Game::KeloGameRule::Rand().SetState(rules);
    Game::KeloGameState::Rand().SetState(states);
  }
};

bool HasTag(const ZeltCardGameEngine::GameCard& card, const char* tag) {
  return std::find(card.Tags.begin(), card.Tags.end(), tag) != card.Tags.end();
}

}  // namespace

std::string_view EndName(MatchResult::End end) {
  switch (end) {
    case MatchResult::End::Gameover: return "gameover";
    case MatchResult::End::MaxRounds: return "maxRounds";
    case MatchResult::End::Stuck: return "stuck";
    case MatchResult::End::NoTableCard: return "noTableCard";
  }
  return "gameover";
}

uint64_t MatchSeed(uint64_t seed, int index) { return seed + 2 * static_cast<uint64_t>(index); }

// One engine and the player on it, over consecutive matches; what is recorded belongs to
// the match in progress and is started afresh by Begin.
struct MatchSimulator::Career {
  Career(CardDealerPtr engine, uint64_t seed) : dealer(std::move(engine)), choices(seed ^ 0x5DEECE66Dull) {
    WatchIndicators();
  }

  void Begin(int index) {
    result = MatchResult{};
    result.index = index;
    dealt.clear();
    missions.clear();
    achievements.clear();
    quizRunning = false;
  }

  void WatchIndicators() { watched = Game::WatchedIndicators(*dealer); }

  // Whether the round just played put a card on the table. A round that deals nothing
  // leaves the card just answered lying there, so the table alone cannot tell; the deal
  // rules can: each clears its ExecResult when it runs and sets it to the card it deals,
  // and nothing else reads it, so clearing it before the round changes nothing in play.
  void ForgetDeals() {
    for (const auto& rule : dealer->GetRuleRegistry()->GetDealRules()) rule->ExecResult.clear();
  }
  bool Dealt() const {
    if (TableCard(Root(dealer)).empty()) return false;
    for (const auto& rule : dealer->GetRuleRegistry()->GetDealRules())
      if (!rule->ExecResult.empty()) return true;
    return false;
  }

  // The answers the player could give to the table card; a single forced one for the
  // cards that the presentation answers itself. Empty when nothing can be answered.
  std::vector<std::string> Answers(const std::string& cardId, bool& forced) {
    forced = false;
    auto card = dealer->GetGameContext()->GetCardPool()->GetCard(cardId);
    if (!card) return {};
    if (HasTag(*card, "reboot") || HasTag(*card, "gameover")) {
      forced = true;
      return {"0"};
    }
    const std::vector<std::string> shown =
        DisplayOrder(std::vector<std::string>(card->Responses.begin(), card->Responses.end()));
    if (HasTag(*card, "dice")) {
      forced = true;
      const int position = choices.Next(6);
      if (position >= 4) return {std::to_string(position)};
      return {position < static_cast<int>(shown.size()) ? shown[position] : std::string()};
    }
    auto state = ChildAs<Game::CardState>(Child(Root(dealer), "Cards"), cardId);
    std::vector<std::string> allowed;
    for (size_t i = 0; i < shown.size() && i < 4; ++i)
      if (!state || !state->BlockedResponses.Contains(shown[i])) allowed.push_back(shown[i]);
    return allowed;
  }

  Game::IndicatorSafety Evaluate(const GameStatePtr& root, const MatchCounters& before) const {
    if (MatchCounters::Of(root).EndedSince(before)) return Game::IndicatorSafety::MatchEnded();
    return Game::SafetyOf(Child(root, "Indicators"), watched);
  }

  void PlayCautiously(const std::string& cardId, const std::vector<std::string>& answers, const MatchCounters& before) {
    if (!snapshot) snapshot = std::make_unique<EngineSnapshot>(dealer);
    snapshot->Take();
    const SharedGenerators start = SharedGenerators::Now();
    std::vector<Game::IndicatorSafety> outcomes;
    for (const auto& answer : answers) {
      start.Restore();
      snapshot->Restore(true);
      dealer->PlayRound(cardId, answer);
      outcomes.push_back(Evaluate(Root(dealer), before));
    }
    const size_t chosen = Game::PickSafest(outcomes, choices);
    // The same round again, on the original tree: it goes exactly as its trial went.
    start.Restore();
    snapshot->Restore(false);
    dealer->PlayRound(cardId, answers[chosen]);
  }

  void Observe() {
    const GameStatePtr root = Root(dealer);
    if (const std::string card = TableCard(root); !card.empty()) {
      if (const auto [it, fresh] = dealt.emplace(card, result.dealt.size()); fresh) {
        result.dealt.push_back(card);
        result.dealtTimes.push_back(1);
      } else {
        ++result.dealtTimes[it->second];
      }
    }
    std::array<int, 4> rates{};
    const GameStatePtr indicators = Child(root, "Indicators");
    for (size_t i = 0; i < kForces.size(); ++i)
      if (auto indicator = ChildAs<Game::IndicatorState>(indicators, std::string(kForces[i]))) rates[i] = indicator->Rate;
    result.forces.push_back(rates);
    if (auto history = ChildAs<Game::HistoryState>(root, "History")) result.act = std::max(result.act, history->Act);
    if (auto reboot = ChildAs<Game::LogState>(Child(root, "Log"), "Reboot")) {
      result.reboots.clear();
      CountReboots(*reboot, "");
    }
    auto tasks = Child(root, "Tasks");
    auto accomplished = [&](const char* type, std::vector<std::string>& list, std::vector<int>& rounds,
                            std::unordered_set<std::string>& seen) {
      if (auto group = Child(tasks, type))
        for (const auto& [id, node] : group->Children())
          if (auto task = std::dynamic_pointer_cast<Game::TaskState>(node); task && task->Accomplished)
            if (seen.insert(id).second) {
              list.push_back(id);
              rounds.push_back(result.rounds);
            }
    };
    accomplished("Missions", result.missions, result.missionRounds, missions);
    accomplished("Achievements", result.achievements, result.achievementRounds, achievements);
    if (auto quiz = ChildAs<Game::QuizState>(root, "Quiz")) {
      if (quiz->Running && !quizRunning) ++result.quiz.started;
      if (!quiz->Running && quizRunning) {
        if (!quiz->Completed())
          ++result.quiz.abandoned;
        else if (quiz->Successful())
          ++result.quiz.passed;
        else
          ++result.quiz.failed;
      }
      quizRunning = quiz->Running;
    }
  }

  // Every leaf log below "Log.Reboot" is one reason; its entries are the reboots.
  void CountReboots(Game::LogState& log, const std::string& reason) {
    auto children = log.ChildLogs();
    if (children.empty()) {
      result.reboots.emplace_back(reason, log.Statistics(Game::LogState::kAll).EntryCount);
      return;
    }
    for (const auto& child : children)
      if (child) CountReboots(*child, reason.empty() ? child->ID() : reason + ":" + child->ID());
  }

  CardDealerPtr dealer;
  std::unique_ptr<EngineSnapshot> snapshot;  // made at the first cautious choice
  Random choices;
  std::vector<std::string> watched;
  MatchResult result;
  std::unordered_map<std::string, size_t> dealt;  // card to its place in result.dealt
  std::unordered_set<std::string> missions, achievements;
  bool quizRunning = false;
};

MatchSimulator::MatchSimulator(const Json& merged, SimulationPolicy policy, int maxRounds)
    : factory_(std::make_unique<Game::KeloJsonFactory>(merged)), policy_(policy), maxRounds_(maxRounds) {}

MatchSimulator::~MatchSimulator() = default;

void MatchSimulator::PlayCareer(int career, int careerLength, int count, uint64_t seed,
                                const std::function<void(MatchResult)>& done) {
  const int first = career * careerLength;
  std::unique_ptr<Career> engine;
  for (int index = first; index < first + count; ++index) {
    if (!engine) {
      const uint64_t careerSeed = MatchSeed(seed, index);
      Game::KeloGameRule::Rand().Seed(careerSeed);
      Game::KeloGameState::Rand().Seed(careerSeed + 1);
      engine = std::make_unique<Career>(factory_->CreateCardDealer(nullptr), careerSeed);
    }
    MatchResult result = PlayMatch(*engine, index);
    // Only a gameover leaves the engine at the start of a match.
    if (result.end != MatchResult::End::Gameover) engine.reset();
    done(std::move(result));
  }
}

MatchResult MatchSimulator::Play(int index, uint64_t seed) {
  MatchResult out;
  PlayCareer(index, 1, 1, seed, [&](MatchResult r) { out = std::move(r); });
  return out;
}

MatchResult MatchSimulator::PlayMatch(Career& match, int index) {
  match.Begin(index);
  MatchResult& result = match.result;
  match.Observe();
  for (;;) {
    const GameStatePtr root = Root(match.dealer);
    const MatchCounters before = MatchCounters::Of(root);
    if (result.rounds >= maxRounds_) {
      result.end = MatchResult::End::MaxRounds;
      result.days = before.days;
      break;
    }
    const std::string card = TableCard(root);
    if (card.empty()) {
      result.end = MatchResult::End::NoTableCard;
      result.days = before.days;
      break;
    }
    bool forced = false;
    const std::vector<std::string> answers = match.Answers(card, forced);
    if (answers.empty()) {
      result.end = MatchResult::End::Stuck;
      result.endCard = card;
      result.days = before.days;
      break;
    }
    match.ForgetDeals();
    if (forced || answers.size() == 1)
      match.dealer->PlayRound(card, answers.front());
    else if (policy_ == SimulationPolicy::Random)
      match.dealer->PlayRound(card, answers[match.choices.Next(static_cast<int32_t>(answers.size()))]);
    else
      match.PlayCautiously(card, answers, before);
    ++result.rounds;
    result.endCard = card;
    const MatchCounters after = MatchCounters::Of(Root(match.dealer));
    if (after.EndedSince(before)) {
      result.end = MatchResult::End::Gameover;
      result.days = before.hasPastHistory ? after.totalDays - before.totalDays : before.days;
      break;
    }
    if (!match.Dealt()) {
      result.end = MatchResult::End::NoTableCard;
      result.days = after.days;
      break;
    }
    match.Observe();
  }
  if (result.end == MatchResult::End::MaxRounds) result.endCard.clear();
  if (match.quizRunning) ++result.quiz.unfinished;
  return std::move(result);
}

Json MatchToJson(const MatchResult& r) {
  Json reboots = Json::array();
  for (const auto& [reason, count] : r.reboots) reboots.push_back(Json::array({reason, count}));
  return Json{{"index", r.index},
              {"end", std::string(EndName(r.end))},
              {"endCard", r.endCard},
              {"rounds", r.rounds},
              {"days", r.days},
              {"act", r.act},
              {"reboots", reboots},
              {"dealt", r.dealt},
              {"dealtTimes", r.dealtTimes},
              {"missions", r.missions},
              {"missionRounds", r.missionRounds},
              {"achievements", r.achievements},
              {"achievementRounds", r.achievementRounds},
              {"forces", r.forces},
              {"quiz", Json::array({r.quiz.started, r.quiz.passed, r.quiz.failed, r.quiz.abandoned, r.quiz.unfinished})}};
}

MatchResult MatchFromJson(const Json& json) {
  MatchResult r;
  r.index = json.at("index").get<int>();
  const std::string end = json.at("end").get<std::string>();
  r.end = end == "stuck"         ? MatchResult::End::Stuck
          : end == "maxRounds"   ? MatchResult::End::MaxRounds
          : end == "noTableCard" ? MatchResult::End::NoTableCard
                                 : MatchResult::End::Gameover;
  r.endCard = json.at("endCard").get<std::string>();
  r.rounds = json.at("rounds").get<int>();
  r.days = json.at("days").get<int>();
  r.act = json.at("act").get<int>();
  for (const auto& pair : json.at("reboots")) r.reboots.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<int>());
  r.dealt = json.at("dealt").get<std::vector<std::string>>();
  r.missions = json.at("missions").get<std::vector<std::string>>();
  r.achievements = json.at("achievements").get<std::vector<std::string>>();
  r.dealtTimes = json.at("dealtTimes").get<std::vector<int>>();
  r.missionRounds = json.at("missionRounds").get<std::vector<int>>();
  r.achievementRounds = json.at("achievementRounds").get<std::vector<int>>();
  r.forces = json.at("forces").get<std::vector<std::array<int, 4>>>();
  const auto& quiz = json.at("quiz");
  r.quiz = {quiz.at(0).get<int>(), quiz.at(1).get<int>(), quiz.at(2).get<int>(), quiz.at(3).get<int>(), quiz.at(4).get<int>()};
  return r;
}

}  // namespace KeloTool
