/*
 * Files rules on pages by game phase, card and response, runs one list at a time and restores
 * archived card pages on demand. AddRule puts each rule it files on its own page and on page All,
 * which Restart walks. Lookups and additions for the Pickup and Response pages first pull the
 * card's lists out of the archive. A gameover raised by a rule blocks further runs until
 * IsGameover is cleared, as Restart does. CardPagesOut lifts those two pages out and puts them
 * back in its destructor.
 */
#include "engine/rule_registry.h"

#include <algorithm>

#include "reflect/graph_io.h"

namespace ZeltCardGameEngine {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& RuleRegistry::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<RuleRegistry>("ZeltCardGameEngine.RuleRegistry", ClassKind::Other)
          .Field("IsGameover", &RuleRegistry::IsGameover)
          .Field("GameContext", &RuleRegistry::context_, Access::Structural)
          .Field("GlobalRules", &RuleRegistry::globalRules_, Access::Structural)
          .Field("CardRules", &RuleRegistry::cardRules_, Access::Structural)
          .Field("ResponseRules", &RuleRegistry::responseRules_, Access::Structural)
          .DefaultFactory()
          .Build();
  return info;
}

namespace {
// The order must match the values of Page: ParsePage casts the index to a page and AddRule indexes
// this table by page. "Round" at index 4 is Page::Round.
constexpr std::string_view kPageNames[] = {"All", "Init", "Response", "Deck", "Round", "Deal", "Pickup", "Wrapup"};
}

std::optional<RuleRegistry::Page> RuleRegistry::ParsePage(std::string_view Name) {
  for (size_t i = 0; i < std::size(kPageNames); ++i)
    if (kPageNames[i] == Name) return static_cast<Page>(i);
  return std::nullopt;
}

RuleRegistry::RuleRegistry() = default;
RuleRegistry::RuleRegistry(GameContextPtr Context) : context_(std::move(Context)) {}
RuleRegistry::~RuleRegistry() = default;

void RuleRegistry::AddRule(GameRulePtr Rule, Page Type, const std::vector<RuleConditionPtr>& Conditions) {
  if (!Rule || Type == Page::All) return;
  for (const auto& c : Conditions) Rule->AddCondition(c);
  switch (Type) {
    case Page::Init:
    case Page::Round:
    case Page::Deal:
    case Page::Wrapup:
      GlobalList(Type).push_back(Rule);
      break;
    case Page::Deck:
    case Page::Pickup:
      // Deck lists are not archived, so of these two pages Pickup alone needs the card restored
      // before the push; the restored rules then stay ahead of the new one.
      if (Type == Page::Pickup) RestoreDeferred(Rule->CardID());
      cardRules_.GetOrCreate(Type).GetOrCreate(Rule->CardID()).push_back(Rule);
      break;
    case Page::Response: {
      RestoreDeferred(Rule->CardID());
      responseRules_.GetOrCreate(Type).GetOrCreate(Rule->CardID()).GetOrCreate(Rule->ResponseID()).push_back(Rule);
      if (context_ && context_->GetCardPool())
        if (GameCardPtr card = context_->GetCardPool()->GetCard(Rule->CardID()))
          card->Responses.Add(Rule->ResponseID());
      break;
    }
    default:
      return;  // not a page: the rule keeps its conditions but is not filed
  }
  GlobalList(Page::All).push_back(Rule);
  Rule->SetGameContext(context_);
  Rule->SetPageName(std::string(kPageNames[static_cast<size_t>(Type)]));
}

void RuleRegistry::AddRule(GameRulePtr Rule, std::string_view Type,
                           const std::vector<RuleConditionPtr>& Conditions) {
  // Parsed before anything is changed, so an unknown name leaves the conditions unattached. "All"
  // parses, but the other overload then returns at once.
  std::optional<Page> page = ParsePage(Type);
  if (!page)
    throw ZeltUtility::ConfigError(
        "", "\"" + std::string(Type) +
                "\" is not a rule page (expected Init, Response, Deck, Round, Deal, Pickup or Wrapup)");
  AddRule(std::move(Rule), *page, Conditions);
}

std::string RuleRegistry::Execute(const RuleList* Rules, bool PredictionMode) {
  // The result is the last rule's, read once at the end: no rule writes another's.
  const GameRule* last = RunList(Rules, PredictionMode);
  return last ? last->ExecResult : std::string();
}

const GameRule* RuleRegistry::RunList(const RuleList* Rules, bool PredictionMode) {
  // Tested before the prediction tree is built, so a blocked run leaves the context alone. An
  // empty list still builds the tree.
  if (!Rules || IsGameover) return nullptr;
  if (PredictionMode && context_) context_->BuildNewPredictionState();
  const GameRule* last = nullptr;
  for (const GameRulePtr& rule : *Rules) {
    bool stop = rule->Execute(PredictionMode);
    last = rule.get();
    // Overwritten by each rule, which loses nothing because the loop ends at the first true. The
    // variable last is set before the break, so the rule that stopped the list also supplies the
    // result.
    IsGameover = rule->AskForGameover;
    if (IsGameover || stop) break;
  }
  return last;
}

void RuleRegistry::Restart() {
  IsGameover = false;
  for (const GameRulePtr& rule : GetAllRules()) rule->Restart();
}

const RuleList* RuleRegistry::GetDeckRules(const std::string& CardID) {
  return GetDeckRules().Find(CardID);
}

const RuleList* RuleRegistry::GetPickupRules(const std::string& CardID) {
  RestoreDeferred(CardID);
  auto* page = cardRules_.Find(Page::Pickup);
  return page ? page->Find(CardID) : nullptr;
}

const RuleList* RuleRegistry::GetResponseRules(const std::string& CardID, const std::string& ResponseID) {
  auto* card = GetResponseRules(CardID);
  return card ? card->Find(ResponseID) : nullptr;
}

const OrderedMap<std::string, RuleList>* RuleRegistry::GetResponseRules(const std::string& CardID) {
  RestoreDeferred(CardID);
  auto* page = responseRules_.Find(Page::Response);
  return page ? page->Find(CardID) : nullptr;
}

}  // namespace ZeltCardGameEngine

namespace ZeltCardGameEngine {

// Compares pointers, not contents: a rule must hold this very context, and each condition must
// name the rule that lists it. The null tests come first because the calls after them dereference.
void RuleRegistry::CheckList(const RuleList& List) const {
  for (const auto& rule : List) {
    if (!rule || rule->GetGameContext() != context_)
      throw ZeltUtility::GraphError("object graph: a rule is missing or plays on another context");
    for (const auto& condition : rule->RuleConditions()) {
      if (!condition || condition->GetRule() != rule)
        throw ZeltUtility::GraphError("object graph: a condition is missing or belongs to another rule");
    }
  }
}

void RuleRegistry::CheckRestoredWiring() const {
  for (const auto& [page, list] : globalRules_) CheckList(list);
  for (const auto& [page, cards] : cardRules_)
    for (const auto& [card, list] : cards) CheckList(list);
  for (const auto& [page, cards] : responseRules_)
    for (const auto& [card, responses] : cards)
      for (const auto& [response, list] : responses) CheckList(list);
}

void RuleRegistry::DeferCardPages(std::unique_ptr<CardPageArchive> Archive) {
  // An earlier archive is emptied into the pages first, since replacing it would lose the cards it
  // still holds.
  RestoreDeferredCards();
  if (Archive && !Archive->Empty()) deferred_ = std::move(Archive);
}

void RuleRegistry::RestoreDeferredCard(const std::string& CardID) {
  // Callers make sure that deferred_ is set. A card already restored is no longer held, so a
  // repeated call ends here and files nothing twice.
  if (!deferred_->Holds(CardID)) return;
  CardPages pages = deferred_->Read(CardID);
  // The archive holds rules without their context: this registry's is theirs, as AddRule
  // would have given it. The lists are checked before any of them is filed, and the archive
  // forgets the card only then: a damaged card throws again at every use.
  auto wire = [this](const RuleList& list) {
    for (const auto& rule : list)
      if (rule) rule->SetGameContext(context_);
    CheckList(list);
  };
  wire(pages.pickup);
  for (const auto& [response, list] : pages.responses) wire(list);
  deferred_->Forget(CardID);
  RuleList& all = GlobalList(Page::All);
  auto file = [&all](RuleList& filed, const RuleList& list) {
    filed.insert(filed.end(), list.begin(), list.end());
    all.insert(all.end(), list.begin(), list.end());
  };
  if (!pages.pickup.empty()) file(cardRules_.GetOrCreate(Page::Pickup).GetOrCreate(CardID), pages.pickup);
  if (!pages.responses.empty()) {
    auto& card = responseRules_.GetOrCreate(Page::Response).GetOrCreate(CardID);
    for (const auto& [response, list] : pages.responses) file(card.GetOrCreate(response), list);
  }
  if (deferred_->Empty()) deferred_.reset();
}

void RuleRegistry::RestoreDeferredCards() {
  if (!deferred_) return;
  // Each pass shrinks the archive and the last one destroys it, so the list of IDs walked here
  // must not depend on it.
  for (const std::string& card : deferred_->HeldCards()) RestoreDeferredCard(card);
}

RuleRegistry::CardPagesOut::CardPagesOut(RuleRegistry& Registry) : registry_(Registry) {
  registry_.RestoreDeferredCards();
  if (auto* page = registry_.responseRules_.Find(Page::Response)) responses_ = std::move(*page);
  // This code uses no key but Response in this map, so the entry can go and be created again. The
  // Pickup entry below is emptied but kept, which holds its place beside Deck in cardRules_.
  registry_.responseRules_.Clear();
  if (auto* page = registry_.cardRules_.Find(Page::Pickup)) {
    pickup_ = std::move(*page);
    page->Clear();
  }
  RuleList& all = registry_.GlobalList(Page::All);
  // A full copy, because page All mixes the pages in filing order: taking p out of [d1, p, d2]
  // leaves [d1, d2], from which the place of p could not be recovered.
  all_ = all;
  std::vector<const GameRule*> out;
  for (const auto& [card, list] : pickup_)
    for (const auto& rule : list) out.push_back(rule.get());
  for (const auto& [card, lists] : responses_)
    for (const auto& [response, list] : lists)
      for (const auto& rule : list) out.push_back(rule.get());
  // Sorted for the binary search below. The raw pointers stay valid because pickup_, responses_
  // and all_ hold the rules.
  std::sort(out.begin(), out.end());
  std::erase_if(all, [&out](const GameRulePtr& rule) { return std::binary_search(out.begin(), out.end(), rule.get()); });
}

RuleRegistry::CardPagesOut::~CardPagesOut() {
  // Replaces the whole list, so a rule added in the meantime would vanish from page All; hence the
  // ban on changes.
  registry_.GlobalList(Page::All) = std::move(all_);
  if (!responses_.empty()) registry_.responseRules_.GetOrCreate(Page::Response) = std::move(responses_);
  // When there is no Pickup page, none existed at the start either, and pickup_ is empty.
  if (auto* page = registry_.cardRules_.Find(Page::Pickup)) *page = std::move(pickup_);
}

}  // namespace ZeltCardGameEngine
