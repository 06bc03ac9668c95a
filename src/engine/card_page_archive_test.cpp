// The Pickup and Response pages persisted apart from the engine's graph and restored card by
// card.
#include "engine/card_page_archive.h"

#include <gtest/gtest.h>

#include "engine/test_support.h"
#include "reflect/graph_io.h"

namespace ZeltCardGameEngine::testing {
namespace {

using P = RuleRegistry::Page;

// Cards A, B and C with two responses each (one with a condition), Pickup rules for A and for
// D (which has no responses), and a Deal rule that deals A.
CardDealerPtr BuildArchivedEngine() {
  LambdaFactory f;
  f.pool = [](CardPoolPtr& pool) {
    for (const char* id : {"B", "A", "C", "D"}) pool->AddCard(std::make_shared<GameCard>(id, pool.get()));
  };
  f.rules = [](RuleRegistryPtr& r) {
    auto deal = MakeRule(nullptr, "deal");
    deal->Result = "A";
    deal->BreakSignal = 1;
    r->AddRule(deal, P::Deal);
    for (const char* card : {"A", "D"}) {
      auto pickup = MakeRule(nullptr, std::string(card) + "p", card);
      pickup->Path = "ex";
      pickup->Delta = 100;
      r->AddRule(pickup, P::Pickup);
    }
    for (const char* card : {"B", "A", "C"}) {
      for (const char* resp : {"0", "1"}) {
        auto rule = MakeRule(nullptr, std::string(card) + resp, card, resp);
        rule->Path = "ex";
        rule->Delta = resp[0] == '0' ? 1 : 10;
        auto cond = std::make_shared<TestCondition>();
        cond->Label = rule->Label;
        r->AddRule(rule, P::Response, resp[0] == '1' ? std::vector<RuleConditionPtr>{cond} : std::vector<RuleConditionPtr>{});
      }
    }
  };
  f.states = [](GameStatePtr& root) { root->Set(MakeState("ex")); };
  return f.CreateCardDealer(nullptr);
}

struct Split {
  std::string engine, page;
};

// The engine's graph without its per-card pages, and the pages' archive.
Split Persist(CardDealer& dealer) {
  Split out;
  RuleRegistry::CardPagesOut pages(*dealer.GetRuleRegistry());
  ZeltUtility::GraphWriter writer(out.engine);
  writer.WriteObject(&dealer);
  out.page = WriteCardPageArchive(pages.Pickup(), pages.Responses(), dealer.GetGameContext().get(), writer);
  return out;
}

CardDealerPtr Restore(const Split& split) {
  auto dealer = ZeltUtility::ReadGraph<CardDealer>(split.engine, TestRegistry());
  dealer->GetRuleRegistry()->CheckRestoredWiring();
  dealer->GetRuleRegistry()->DeferCardPages(std::make_unique<CardPageArchive>(split.page, TestRegistry()));
  return dealer;
}

std::vector<std::string> Labels(const RuleList& rules) {
  std::vector<std::string> labels;
  for (const auto& rule : rules) labels.push_back(std::static_pointer_cast<TestRule>(rule)->Label);
  return labels;
}

int Value(CardDealer& dealer) {
  return std::static_pointer_cast<TestState>(dealer.GetGameContext()->GetRealState()->Get("ex"))->Value;
}

TEST(CardPageArchive, CardsComeBackOneAtATimeWiredAndPlayAsTheOriginal) {
  CardDealerPtr original = BuildArchivedEngine();
  const std::vector<std::string> allBefore = Labels(original->GetRuleRegistry()->GetAllRules());
  const Split split = Persist(*original);
  EXPECT_EQ(Labels(original->GetRuleRegistry()->GetAllRules()), allBefore) << "the pages are put back as they were";
  ASSERT_TRUE(original->GetRuleRegistry()->GetResponseRules("C", "1"));
  ASSERT_TRUE(original->GetRuleRegistry()->GetPickupRules("D"));

  CardDealerPtr restored = Restore(split);
  auto registry = restored->GetRuleRegistry();
  ASSERT_TRUE(registry->HasDeferredCards());
  const auto* lists = registry->GetResponseRules("C");
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->Keys(), (std::vector<std::string>{"0", "1"}));
  const RuleList& c1 = *registry->GetResponseRules("C", "1");
  ASSERT_EQ(Labels(c1), (std::vector<std::string>{"C1"}));
  EXPECT_EQ(c1.front()->GetGameContext(), restored->GetGameContext());
  EXPECT_EQ(c1.front()->PageName(), "Response");
  ASSERT_EQ(c1.front()->RuleConditions().size(), 1u);
  EXPECT_EQ(c1.front()->RuleConditions().front()->GetRule(), c1.front());
  EXPECT_EQ(registry->GetResponseRules("nope"), nullptr);
  EXPECT_EQ(registry->GetPickupRules("C"), nullptr) << "C has responses only";

  // Play both engines alike: the restored one reads each card as it is dealt or answered (A
  // is dealt every round, and its Pickup rule adds 100).
  for (const auto& [card, answer] : std::vector<std::pair<std::string, std::string>>{{"C", "1"}, {"A", "0"}, {"B", "1"}}) {
    original->PlayRound(card, answer);
    restored->PlayRound(card, answer);
  }
  EXPECT_EQ(Value(*restored), Value(*original));
  EXPECT_EQ(Value(*restored), 100 + 3 * 100 + 10 + 1 + 10);
  EXPECT_TRUE(registry->HasDeferredCards()) << "D is never dealt";
  ASSERT_TRUE(registry->GetPickupRules("D"));
  EXPECT_EQ(Labels(*registry->GetPickupRules("D")), (std::vector<std::string>{"Dp"}));
  EXPECT_FALSE(registry->HasDeferredCards()) << "every card was read, the archive is gone";
  EXPECT_EQ(Labels(registry->GetAllRules()),
            (std::vector<std::string>{"deal", "C0", "C1", "Ap", "A0", "A1", "B0", "B1", "Dp"}))
      << "page All: the other pages' rules, then each card's as it was restored";
}

TEST(CardPageArchive, WholeRegistryUsesRestoreEveryCardFirst) {
  const Split split = Persist(*BuildArchivedEngine());
  for (const char* use : {"all", "restart", "again"}) {
    SCOPED_TRACE(use);
    CardDealerPtr restored = Restore(split);
    auto registry = restored->GetRuleRegistry();
    if (std::string(use) == "all") {
      EXPECT_EQ(registry->Count(), 9);
    } else if (std::string(use) == "restart") {
      registry->Restart();
    } else {
      // A second persist of a restored engine writes every card, deferred or not.
      const Split again = Persist(*restored);
      EXPECT_EQ(again.page, split.page);
      EXPECT_EQ(again.engine, split.engine);
    }
    EXPECT_FALSE(registry->HasDeferredCards());
    EXPECT_EQ(Labels(registry->GetAllRules()),
              (std::vector<std::string>{"deal", "Ap", "A0", "A1", "B0", "B1", "C0", "C1", "Dp"}));
    registry->CheckRestoredWiring();
  }
}

TEST(CardPageArchive, AnObjectHeldOutsideItsCardIsRefusedWhenWritten) {
  for (const char* shared : {"condition of two cards", "rule of the engine graph"}) {
    SCOPED_TRACE(shared);
    CardDealerPtr dealer = BuildArchivedEngine();
    auto registry = dealer->GetRuleRegistry();
    if (std::string(shared) == "condition of two cards") {
      auto cond = std::make_shared<TestCondition>();
      registry->AddRule(MakeRule(nullptr, "x", "A", "0"), P::Response, {cond});
      auto other = MakeRule(nullptr, "y", "B", "0");
      registry->AddRule(other, P::Response);
      other->AddCondition(cond);  // the condition now belongs to two rules of two cards
    } else {
      registry->AddRule(registry->GetDealRules().front(), P::Response);  // also on the Deal page
    }
    EXPECT_THROW(Persist(*dealer), ZeltUtility::GraphError);
  }
}

// A card whose lists read but are not wired as a registry wires them (here a condition that
// points back to another rule of the card) is refused at every use, never dropped.
TEST(CardPageArchive, ACardThatFailsItsWiringThrowsAtEveryUse) {
  CardDealerPtr dealer = BuildArchivedEngine();
  auto registry = dealer->GetRuleRegistry();
  auto cond = std::make_shared<TestCondition>();
  registry->AddRule(MakeRule(nullptr, "x", "C", "2"), P::Response, {cond});
  auto other = MakeRule(nullptr, "y", "C", "2");
  registry->AddRule(other, P::Response);
  other->AddCondition(cond);  // the condition now points back to y, though x holds it too
  CardDealerPtr restored = Restore(Persist(*dealer));
  auto again = restored->GetRuleRegistry();
  for (int use = 0; use < 2; ++use) EXPECT_THROW(again->GetResponseRules("C"), ZeltUtility::GraphError);
  EXPECT_TRUE(again->HasDeferredCards());
  ASSERT_TRUE(again->GetResponseRules("A", "0")) << "the other cards still come back";
}

TEST(CardPageArchive, DamageIsReportedAndLosesNothing) {
  const Split split = Persist(*BuildArchivedEngine());
  // The index: every card's ID and length in order; find where the segments start.
  size_t segments = split.page.find("\x01" "D") + 2;  // the last card's entry, then its length
  while (static_cast<unsigned char>(split.page[segments]) & 0x80) ++segments;
  ++segments;
  ASSERT_LT(segments + 10, split.page.size());

  // Damage the index: each damaged archive is refused when opened.
  std::string trailing = split.page + "x";
  std::string cut = split.page.substr(0, split.page.size() - 1);
  std::string unordered = split.page;
  std::swap(unordered[unordered.find("\x01" "A") + 1], unordered[unordered.find("\x01" "B") + 1]);
  for (const std::string* damaged : {&trailing, &cut, &unordered}) {
    EXPECT_THROW(CardPageArchive(*damaged, TestRegistry()), ZeltUtility::GraphError);
  }

  // Damage card A's segment only (the first): A throws when used and stays held; the others
  // still come back.
  std::string bad = split.page;
  bad.replace(segments, 10, 10, '\xff');  // an integer too large for any count
  CardPageArchive archive(bad, TestRegistry());
  EXPECT_THROW(archive.Take("A"), ZeltUtility::GraphError);
  EXPECT_TRUE(archive.Holds("A"));
  EXPECT_EQ(archive.Take("C").responses.size(), 2u);
  EXPECT_EQ(archive.HeldCards(), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_THROW(archive.Take("A"), ZeltUtility::GraphError);
  EXPECT_EQ(archive.Take("B").responses.size(), 2u);
  EXPECT_EQ(archive.Take("D").pickup.size(), 1u);
  EXPECT_FALSE(archive.Empty());
}

}  // namespace
}  // namespace ZeltCardGameEngine::testing
