// The rule pages. Global pages (Init, Round, Deal, Wrapup) hold one list each;
// per-card pages (Deck, Pickup) a list per card ID; the Response page a list per card
// and response ID. Every inner map and list is created on first use and keeps
// insertion order. Execute runs one list in order and stops on a break or a gameover
// request; while a gameover is pending every Execute does nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/card_page_archive.h"
#include "engine/game_context.h"
#include "engine/game_rule.h"

namespace ZeltCardGameEngine {

using RuleList = std::vector<GameRulePtr>;

class RuleRegistry : public ZeltUtility::Reflectable {
  KELO_REFLECTABLE()

 public:
  enum class Page { All = 0, Init = 1, Response = 2, Deck = 3, Round = 4, Deal = 5, Pickup = 6, Wrapup = 7 };
  // "All", "Init", "Response", "Deck", "Round", "Deal", "Pickup", "Wrapup" (exact case).
  static std::optional<Page> ParsePage(std::string_view Name);

  RuleRegistry();
  explicit RuleRegistry(GameContextPtr Context);
  ~RuleRegistry() override;
  RuleRegistry(const RuleRegistry&) = delete;
  RuleRegistry& operator=(const RuleRegistry&) = delete;

  bool IsGameover = false;
  const GameContextPtr& GetGameContext() const { return context_; }

  // Attaches the conditions to the rule in order, then files it on its page (per-card
  // pages under its CardID, Response under CardID and ResponseID, adding the response
  // to the card's Responses when the pool holds the card), on page All, and gives it
  // the context. A null rule or page All does nothing; an undefined page value files
  // nothing after the conditions are attached. A Pickup or Response rule of a card still
  // deferred comes after the card's restored rules.
  void AddRule(GameRulePtr Rule, Page Type, const std::vector<RuleConditionPtr>& Conditions = {});
  // The same with a page name; an unknown name throws ZeltUtility::ConfigError.
  void AddRule(GameRulePtr Rule, std::string_view Type,
               const std::vector<RuleConditionPtr>& Conditions = {});

  // Runs one list (nullptr: nothing) and returns the ExecResult of the last rule that
  // ran. In prediction mode the context first builds a fresh prediction tree.
  std::string Execute(const RuleList* Rules, bool PredictionMode);
  std::string Execute(const RuleList& Rules, bool PredictionMode) { return Execute(&Rules, PredictionMode); }
  // Execute for a caller that has no use for the result (the Deck page, run once per card
  // every round): the same runs, without building the result.
  void Run(const RuleList& Rules, bool PredictionMode) { RunList(&Rules, PredictionMode); }

  // Clears the gameover and restarts every rule (deferred cards are restored first).
  void Restart();

  RuleList& GetInitRules() { return GlobalList(Page::Init); }
  RuleList& GetRoundRules() { return GlobalList(Page::Round); }
  RuleList& GetDealRules() { return GlobalList(Page::Deal); }
  RuleList& GetWrapupRules() { return GlobalList(Page::Wrapup); }
  // Every filed rule (deferred cards are restored first). A restored engine lists the
  // Pickup and Response pages' rules after the others, card by card in the order the cards
  // were restored.
  RuleList& GetAllRules() {
    RestoreDeferredCards();
    return GlobalList(Page::All);
  }
  OrderedMap<std::string, RuleList>& GetDeckRules() { return cardRules_.GetOrCreate(Page::Deck); }
  // The card's Deck list; nullptr when it has none.
  const RuleList* GetDeckRules(const std::string& CardID);
  // The Pickup and Response lists restore a deferred card first (a damaged one throws
  // ZeltUtility::GraphError).
  const RuleList* GetPickupRules(const std::string& CardID);
  const RuleList* GetResponseRules(const std::string& CardID, const std::string& ResponseID);
  // The card's map from response ID to list; nullptr when it has none.
  const OrderedMap<std::string, RuleList>* GetResponseRules(const std::string& CardID);

  int Count() { return static_cast<int>(GetAllRules().size()); }

  // For a restored graph: throws ZeltUtility::GraphError unless every filed rule is set, plays
  // on this registry's context, and owns conditions that point back to it.
  void CheckRestoredWiring() const;

  // A restored engine's Pickup and Response pages, kept apart (card_page_archive.h). Each
  // card's lists are restored when first asked for, checked as CheckRestoredWiring checks,
  // and filed on their pages and page All with this registry's context.
  void DeferCardPages(std::unique_ptr<CardPageArchive> Archive);
  // Restores every card still deferred, in ascending ID order.
  void RestoreDeferredCards();
  bool HasDeferredCards() const { return deferred_ != nullptr; }

  // Takes the Pickup and Response pages and their rules (also off page All) out of the
  // registry for as long as it lives, so that the engine's graph can be written without them
  // and the pages archived apart; puts them back as they were when it goes. Deferred cards are
  // restored first. Nothing may change the registry meanwhile.
  class CardPagesOut {
   public:
    explicit CardPagesOut(RuleRegistry& Registry);
    ~CardPagesOut();
    CardPagesOut(const CardPagesOut&) = delete;
    CardPagesOut& operator=(const CardPagesOut&) = delete;
    const OrderedMap<std::string, RuleList>& Pickup() const { return pickup_; }
    const OrderedMap<std::string, ResponseLists>& Responses() const { return responses_; }

   private:
    RuleRegistry& registry_;
    OrderedMap<std::string, RuleList> pickup_;
    OrderedMap<std::string, ResponseLists> responses_;
    RuleList all_;
  };

 private:
  RuleList& GlobalList(Page page) { return globalRules_.GetOrCreate(page); }
  // The runs of Execute; returns the last rule that ran, or nullptr when none did.
  const GameRule* RunList(const RuleList* Rules, bool PredictionMode);
  // Restores the card's lists when they are still deferred.
  void RestoreDeferred(const std::string& CardID) {
    if (deferred_) RestoreDeferredCard(CardID);
  }
  void RestoreDeferredCard(const std::string& CardID);
  void CheckList(const RuleList& List) const;

  GameContextPtr context_;
  OrderedMap<Page, RuleList> globalRules_;
  OrderedMap<Page, OrderedMap<std::string, RuleList>> cardRules_;
  OrderedMap<Page, OrderedMap<std::string, OrderedMap<std::string, RuleList>>> responseRules_;
  std::unique_ptr<CardPageArchive> deferred_;  // null once every card is restored
};
using RuleRegistryPtr = std::shared_ptr<RuleRegistry>;

}  // namespace ZeltCardGameEngine
