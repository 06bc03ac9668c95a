// Builds the engine from the game configuration document: cards, rules with their
// conditions, and the initial state tree, all created by class name and configured by
// property name through the class registry.
//
// Document keys: "Default" {Namespace, Class, CardClass, StateClass, RuleClass,
// ConditionClass, RootState}, "CardPool", "Cards" (each with CardID, Class, Parameters,
// DeckRules, PickupRules, ResponseRules), "InitRules", "RoundRules", "DealRules",
// "WrapupRules", "States" (each with StateID, CloneFrom, Class, AutoChild, DefaultSet,
// Parameters).
//
// Every error of the document aborts the build with a ZeltUtility::ConfigError whose
// message names the place as a path ("Cards[3].ResponseRules[1].ResponseIDs: missing")
// and what was expected; nothing is built in part.
//
// Size: the document's copy features multiply what it writes. "CloneFrom" copies a whole
// subtree, so a chain of copies of an ancestor doubles the tree with each object, and a
// response rule is made once per entry of its "ResponseIDs", conditions included. The
// factory therefore creates at most kMaxStateNodes state nodes and kMaxRuleObjects rules and
// conditions; a document that asks for more is a ConfigError at the object that crosses the
// limit, before the copies are made.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "engine/game_factory.h"
#include "reflect/reflect.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Json;

class KeloJsonFactory : public ZeltCardGameEngine::GameFactory {
 public:
  // One document, or several merged in order (see Merge). The registry must outlive
  // the factory; by default it is every game class.
  explicit KeloJsonFactory(Json Config, const ZeltUtility::ClassRegistry* Registry = nullptr);
  explicit KeloJsonFactory(const std::vector<Json>& Configs, const ZeltUtility::ClassRegistry* Registry = nullptr);

  // The shipped configuration's state tree holds a few thousand nodes and it makes about
  // 1,500 rules and conditions. Every round the engine copies the whole state tree once per
  // predicted response, so the tree's size is paid again in each round: at 100,000 nodes a
  // fresh match and four rounds already take five seconds and 600 MB under the address
  // sanitizer. Rules are made once and never copied; the same bound leaves room for content
  // sixty times the shipped one.
  static constexpr size_t kMaxStateNodes = 100'000;
  static constexpr size_t kMaxRuleObjects = 100'000;

  // Parses one document; a syntax error, or nesting deeper than ZeltUtility::kMaxJsonDepth
  // (refused before anything walks the tree), is a ConfigError naming the document and the
  // place.
  static Json Parse(std::istream& Stream, const std::string& Name);
  // Merges later documents into earlier ones: objects key by key, arrays concatenated,
  // later scalars replace earlier values, later nulls are ignored.
  static Json Merge(const std::vector<Json>& Configs);

  const Json& Document() const { return config_; }

  void FillCardPool(ZeltCardGameEngine::CardPoolPtr& Pool) override;
  void FillRuleRegistry(ZeltCardGameEngine::RuleRegistryPtr& Registry) override;
  void FillGameState(ZeltCardGameEngine::GameStatePtr& State) override;

 private:
  // The class named by the object's "Class", or by the default for its kind, with the
  // kind's suffix added when missing. Kind is "Card", "State", "Rule", "Condition", or
  // "" for the card pool.
  std::string NormalizeClass(const Json& Object, const std::string& Kind, const std::string& Path) const;
  // The class found by that name as written or under the default namespace; nullptr
  // when neither exists.
  const ZeltUtility::ClassInfo* FindClass(const std::string& Name) const;
  // Creates an object of the class the config names, checking its kind. With
  // AllowMissing, an unknown class gives nullptr instead of an error.
  std::shared_ptr<ZeltUtility::Reflectable> NewCleanObject(const Json& Object, const std::string& Kind,
                                                           const ZeltUtility::ConstructArgs& Args,
                                                           const std::string& Path, bool AllowMissing = false) const;
  // Applies "Parameters", when present.
  void SetParameters(const Json& Object, ZeltUtility::Reflectable& Target, const std::string& Path) const;
  void SetStateAutoChild(const Json& Object, const ZeltCardGameEngine::GameStatePtr& Node,
                         const std::string& Path) const;
  void SetStateDefaultParameters(const Json& Object, const ZeltCardGameEngine::GameStatePtr& Node,
                                 const std::string& Path) const;
  // Made counts the rules and conditions created so far, against kMaxRuleObjects.
  void AddRulesToRegistry(const Json& Rules, const std::string& Page, const std::string& CardID,
                          ZeltCardGameEngine::RuleRegistry& Registry, const std::string& Path,
                          size_t& Made) const;
  void AddRuleToRegistry(const Json& Rule, const std::string& Page, const std::string& CardID,
                         const std::string& ResponseID, ZeltCardGameEngine::RuleRegistry& Registry,
                         const std::string& Path) const;
  const Json* Default(const std::string& Key) const;

  Json config_;
  const ZeltUtility::ClassRegistry& registry_;
};

}  // namespace ZeltCardKeloGame
