#include "simulation_snapshot.h"

#include <stdexcept>
#include <string_view>

namespace KeloTool {

namespace {

using ZeltUtility::Access;
using ZeltUtility::PropertyInfo;

// The engine's own links of rules and conditions: the context, the attached conditions
// and a condition's rule. Rounds never change them.
bool IsEngineLink(const PropertyInfo& property) {
  const std::string_view name = property.Name();
  return name == "GameContext" || name == "RuleConditions" || name == "Rule";
}

}  // namespace

EngineSnapshot::EngineSnapshot(ZeltCardGameEngine::CardDealerPtr Dealer) : dealer_(std::move(Dealer)) {
  for (const auto& rule : dealer_->GetRuleRegistry()->GetAllRules()) {
    if (!rule) continue;
    AddShadow(*rule, rule->GetClassInfo().Create(ZeltUtility::ConstructArgs{rule->CardID(), rule->ResponseID()}));
    for (const auto& condition : rule->RuleConditions())
      if (condition) AddShadow(*condition, condition->GetClassInfo().Create({}));
  }
}

void EngineSnapshot::AddShadow(ZeltUtility::Reflectable& live, std::shared_ptr<ZeltUtility::Reflectable> copy) {
  Shadow shadow{&live, std::move(copy), {}};
  for (const PropertyInfo* property : live.GetClassInfo().Properties()) {
    if (!property->IsPersisted()) continue;  // derived from the others
    if (property->GetAccess() == Access::Structural) {
      if (IsEngineLink(*property)) continue;
      throw std::logic_error("class " + live.GetClassInfo().QualifiedName() + " links to \"" + property->Name() +
                             "\", which an engine snapshot cannot restore");
    }
    shadow.properties.push_back(property);
  }
  shadows_.push_back(std::move(shadow));
}

void EngineSnapshot::Take() {
  for (auto& shadow : shadows_)
    for (const PropertyInfo* property : shadow.properties) property->CopyTo(*shadow.live, *property, *shadow.copy);
  const auto& context = dealer_->GetGameContext();
  real_ = context->GetRealState();
  isGameover_ = dealer_->GetRuleRegistry()->IsGameover;
  initiated_ = dealer_->Initiated;
}

void EngineSnapshot::Restore(bool WithCopy) {
  for (auto& shadow : shadows_)
    for (const PropertyInfo* property : shadow.properties) property->CopyTo(*shadow.copy, *property, *shadow.live);
  const auto& context = dealer_->GetGameContext();
  context->SetRealState(WithCopy && real_ ? real_->DeepClone() : real_);
  dealer_->GetRuleRegistry()->IsGameover = isGameover_;
  dealer_->Initiated = initiated_;
}

}  // namespace KeloTool
