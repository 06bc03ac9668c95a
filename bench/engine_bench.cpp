// Engine costs: DeepClone per node, and PlayRound per rule on a synthetic engine.
//
//   build/default/bench/engine_bench
//
// Counters: "per_node" is the time of one DeepClone divided by the nodes copied;
// "per_rule" the time of one round divided by the rules it runs.
#include <benchmark/benchmark.h>

#include "engine/extensions.h"
#include "engine/game_factory.h"
#include "engine/random.h"

namespace {

using namespace ZeltCardGameEngine;

// Serves both benchmarks: as the leaves that BM_DeepClone copies and as the "Deck" node that the
// deck rules increment.
class ValueState : public GameState {
  KELO_STATE(ValueState)
 public:
  using GameState::GameState;
  int Value = 0;
  std::vector<std::string> Tags;
};

const ZeltUtility::ClassInfo& ValueState::StaticClassInfo() {
  // A function-local static, so the class description is built once, on the first call, and the
  // returned reference stays valid afterwards.
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<ValueState>("Bench.ValueState", ZeltUtility::ClassKind::State,
                                            &GameState::StaticClassInfo())
          .Field("Value", &ValueState::Value)
          .StateFactory()
          .Build();
  return info;
}

// A root with `groups` children of `leaves` leaves each.
GameStatePtr Tree(int groups, int leaves) {
  auto root = std::make_shared<GameState>("root");
  for (int g = 0; g < groups; ++g) {
    auto group = std::make_shared<GameState>("g" + std::to_string(g));
    for (int l = 0; l < leaves; ++l) {
      // Leaf ids start again at l0 in each group, so an id is distinct only among its siblings.
      auto leaf = std::make_shared<ValueState>("l" + std::to_string(l));
      leaf->Value = l;
      group->Set(leaf);
    }
    root->Set(group);
  }
  return root;
}

void BM_DeepClone(benchmark::State& state) {
  auto root = Tree(100, 99);  // 1 + 100 + 9900 = 10001 nodes
  const int nodes = root->DeepCount();
  // DoNotOptimize keeps the otherwise unused copy from being optimised away. The copy is a
  // temporary, so letting go of it falls inside the timed loop too.
  for (auto _ : state) benchmark::DoNotOptimize(root->DeepClone());
  state.counters["nodes"] = nodes;
  // The rate flag multiplies the nodes by the iterations and divides by the elapsed time; kInvert
  // turns that into seconds per node. 10001 nodes copied in 10.001 ms give 1 microsecond.
  state.counters["per_node"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeepClone)->Unit(benchmark::kMillisecond);

// Each deck rule puts its card in the deck (a weight in a state); the deal rule draws
// the next card by weight.
class DeckRule : public GameRule {
  KELO_REFLECTABLE()
 public:
  using GameRule::GameRule;
  DeckRule() : GameRule("", "") {}

 protected:
  void RuleLogic() override {
    // The cast is unchecked: it relies on SyntheticFactory::FillGameState having put a ValueState
    // under this very id. The lookup runs in each rule, so it is part of the per_rule figure.
    auto deck = std::static_pointer_cast<ValueState>(GetGameState()->Get("Deck"));
    deck->Value += 1;
  }
};
const ZeltUtility::ClassInfo& DeckRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<DeckRule>("Bench.DeckRule", ZeltUtility::ClassKind::Rule, &GameRule::StaticClassInfo())
          .RuleFactory()
          .Build();
  return info;
}

class DealRule : public GameRule {
  KELO_REFLECTABLE()
 public:
  explicit DealRule(std::vector<std::string> ids) : GameRule("", ""), ids_(std::move(ids)) {}

 protected:
  void RuleLogic() override { ExecResult = Extensions::NextItem(rand_, ids_); }

 private:
  std::vector<std::string> ids_;
  // Each new DealRule starts its generator from the same value, so repeated runs draw the same
  // sequence.
  Random rand_{1};
};
const ZeltUtility::ClassInfo& DealRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<DealRule>("Bench.DealRule", ZeltUtility::ClassKind::Rule, &GameRule::StaticClassInfo())
          .Build();
  return info;
}

// Pool, rules and state must agree: the deal rule draws from the same ids, "0" to cards - 1, that
// name the cards in the pool. Three cards give one deal rule and three deck rules.
class SyntheticFactory : public GameFactory {
 public:
  explicit SyntheticFactory(int cards) : cards_(cards) {}
  void FillCardPool(CardPoolPtr& pool) override {
    for (int i = 0; i < cards_; ++i) pool->AddCard(std::make_shared<GameCard>(std::to_string(i), pool.get()));
  }
  void FillRuleRegistry(RuleRegistryPtr& r) override {
    std::vector<std::string> ids;
    for (int i = 0; i < cards_; ++i) ids.push_back(std::to_string(i));
    // The ids are copied here, not moved, because the loop below still reads them.
    r->AddRule(std::make_shared<DealRule>(ids), RuleRegistry::Page::Deal);
    for (int i = 0; i < cards_; ++i) r->AddRule(std::make_shared<DeckRule>(ids[i], ""), RuleRegistry::Page::Deck);
  }
  void FillGameState(GameStatePtr& root) override { root->Set(std::make_shared<ValueState>("Deck")); }

 private:
  int cards_;
};

void BM_PlayRound(benchmark::State& state) {
  SyntheticFactory factory(static_cast<int>(state.range(0)));
  // Built once outside the timed loop, so set-up is not measured and the iterations play
  // successive rounds on one engine, with the deck's value carried along.
  GameService service(factory, nullptr);
  const int rules = service.GetCardDealer()->GetRuleRegistry()->Count();
  for (auto _ : state) service.CatchResponse("0", "0");
  state.counters["rules"] = rules;
  state.counters["per_rule"] =
      benchmark::Counter(static_cast<double>(rules), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
// Two sizes, so that per_rule shows whether the cost of a rule stays level as the rules grow
// tenfold.
BENCHMARK(BM_PlayRound)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace; the BENCHMARK lines above have
// registered their functions before it runs.
BENCHMARK_MAIN();
