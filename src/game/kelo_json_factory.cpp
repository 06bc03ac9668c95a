#include "game/kelo_json_factory.h"

#include <iterator>
#include <sstream>

#include "engine/rule_registry.h"
#include "game/game_classes.h"
#include "reflect/json_depth.h"
#include "reflect/value_traits.h"

namespace ZeltCardKeloGame {

using ZeltCardGameEngine::CardPool;
using ZeltCardGameEngine::CardPoolPtr;
using ZeltCardGameEngine::GameCard;
using ZeltCardGameEngine::GameRule;
using ZeltCardGameEngine::GameStatePtr;
using ZeltCardGameEngine::RuleConditionPtr;
using ZeltCardGameEngine::RuleRegistry;
using ZeltCardGameEngine::RuleRegistryPtr;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;
using ZeltUtility::ConfigError;
using ZeltUtility::ConstructArgs;
using ZeltUtility::JsonAsText;
using ZeltUtility::Reflectable;

namespace {

ClassKind KindOf(const std::string& kind) {
  if (kind == "Card") return ClassKind::Card;
  if (kind == "State") return ClassKind::State;
  if (kind == "Rule") return ClassKind::Rule;
  if (kind == "Condition") return ClassKind::Condition;
  return ClassKind::CardPool;
}

std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// The array under key, or nullptr when absent or null; anything else is an error.
const Json* ArrayAt(const Json& object, const char* key, const std::string& path) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_array()) ZeltUtility::ThrowConversion(path + "." + key, *it, "an array");
  return &*it;
}

const Json* ObjectAt(const Json& object, const char* key, const std::string& path) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_object()) ZeltUtility::ThrowConversion(path + "." + key, *it, "an object");
  return &*it;
}

// The nodes of the subtree under node, itself included; the walk stops once the count
// passes limit, so that a tree far too large costs no more than the limit to measure.
size_t CountNodes(const ZeltCardGameEngine::GameState& node, size_t limit) {
  size_t count = 0;
  std::vector<const ZeltCardGameEngine::GameState*> pending{&node};
  while (!pending.empty() && count <= limit) {
    const ZeltCardGameEngine::GameState* next = pending.back();
    pending.pop_back();
    ++count;
    for (const auto& [id, child] : next->Children()) pending.push_back(child.get());
  }
  return count;
}

// Adds count to made, or fails at path when that would pass limit; what names the objects.
void Charge(size_t& made, size_t count, size_t limit, const char* what, const std::string& path) {
  if (count > limit - made)
    throw ConfigError(path, "would make more than " + std::to_string(limit) + " " + what);
  made += count;
}

void RequireObject(const Json& value, const std::string& path) {
  if (!value.is_object()) ZeltUtility::ThrowConversion(path, value, "an object");
}

void MergeInto(Json& into, const Json& from) {
  if (from.is_null()) return;
  if (into.is_object() && from.is_object()) {
    for (const auto& [key, value] : from.items()) {
      auto it = into.find(key);
      if (it == into.end()) {
        if (!value.is_null()) into[key] = value;
      } else {
        MergeInto(*it, value);
      }
    }
  } else if (into.is_array() && from.is_array()) {
    for (const auto& value : from) into.push_back(value);
  } else {
    into = from;
  }
}

}  // namespace

KeloJsonFactory::KeloJsonFactory(Json Config, const ZeltUtility::ClassRegistry* Registry)
    : config_(std::move(Config)), registry_(Registry ? *Registry : GameClasses()) {
  RequireObject(config_, "");
}

KeloJsonFactory::KeloJsonFactory(const std::vector<Json>& Configs, const ZeltUtility::ClassRegistry* Registry)
    : KeloJsonFactory(Merge(Configs), Registry) {}

Json KeloJsonFactory::Parse(std::istream& Stream, const std::string& Name) {
  const std::string text((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
  if (auto problem = ZeltUtility::JsonDepthProblem(text); !problem.empty()) throw ConfigError(Name, problem);
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {  // parse_error, and out_of_range for a number too large
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
    auto at = what.find("] ");
    throw ConfigError(Name, at == std::string::npos ? what : what.substr(at + 2));
  }
}

Json KeloJsonFactory::Merge(const std::vector<Json>& Configs) {
  Json merged = Json::object();
  for (const Json& c : Configs) MergeInto(merged, c);
  return merged;
}

const Json* KeloJsonFactory::Default(const std::string& Key) const {
  auto d = config_.find("Default");
  if (d == config_.end() || !d->is_object()) return nullptr;
  auto it = d->find(Key);
  return it == d->end() || it->is_null() ? nullptr : &*it;
}

std::string KeloJsonFactory::NormalizeClass(const Json& Object, const std::string& Kind, const std::string& Path) const {
  std::string name;
  auto it = Object.find("Class");
  if (it != Object.end() && !it->is_null()) {
    name = JsonAsText(*it, Path + ".Class");
  } else {
    const std::string key = Kind + "Class";
    const Json* fallback = Default(key);
    if (!fallback) throw ConfigError(Path + ".Class", "missing, and \"Default\".\"" + key + "\" is not given");
    name = JsonAsText(*fallback, "Default." + key);
  }
  if (!Kind.empty() && !name.ends_with(Kind)) name += Kind;
  return name;
}

const ClassInfo* KeloJsonFactory::FindClass(const std::string& Name) const {
  if (const ClassInfo* info = registry_.Find(Name)) return info;
  if (const Json* ns = Default("Namespace"); ns && ns->is_string())
    return registry_.Find(ns->get<std::string>() + "." + Name);
  return nullptr;
}

std::shared_ptr<Reflectable> KeloJsonFactory::NewCleanObject(const Json& Object, const std::string& Kind,
                                                             const ConstructArgs& Args, const std::string& Path,
                                                             bool AllowMissing) const {
  RequireObject(Object, Path);
  const std::string name = NormalizeClass(Object, Kind, Path);
  const ClassInfo* info = FindClass(name);
  const ClassKind kind = KindOf(Kind);
  const std::string kindName(ZeltUtility::ClassKindName(kind));
  if (!info) {
    if (AllowMissing) return nullptr;
    throw ConfigError(Path + ".Class", "\"" + name + "\" is not a " + kindName + " class");
  }
  if (info->Kind() != kind)
    throw ConfigError(Path + ".Class", "\"" + name + "\" is a " + std::string(ZeltUtility::ClassKindName(info->Kind())) +
                                           " class, not a " + kindName + " class");
  if (info->IsAbstract()) throw ConfigError(Path + ".Class", "\"" + name + "\" is abstract");
  return info->Create(Args);
}

void KeloJsonFactory::SetParameters(const Json& Object, Reflectable& Target, const std::string& Path) const {
  if (const Json* params = ObjectAt(Object, "Parameters", Path))
    ZeltUtility::PopulateProperties(Target, *params, Path + ".Parameters");
}

// ---- card pool ----

void KeloJsonFactory::FillCardPool(CardPoolPtr& Pool) {
  const Json* poolConfig = ObjectAt(config_, "CardPool", "");
  const Json* cards = ArrayAt(config_, "Cards", "");
  if (!poolConfig && !cards) return;
  if (poolConfig) {
    auto pool = std::dynamic_pointer_cast<CardPool>(NewCleanObject(*poolConfig, "", {}, "CardPool"));
    SetParameters(*poolConfig, *pool, "CardPool");
    Pool = pool;
  }
  if (!cards) return;
  for (size_t i = 0; i < cards->size(); ++i) {
    const Json& card = (*cards)[i];
    const std::string path = Index("Cards", i);
    RequireObject(card, path);
    auto id = card.find("CardID");
    if (id == card.end() || id->is_null()) throw ConfigError(path + ".CardID", "missing");
    const bool hasParameters = card.contains("Parameters");
    auto object = NewCleanObject(card, "Card", ConstructArgs{JsonAsText(*id, path + ".CardID"), {}, Pool.get()},
                                 path, /*AllowMissing=*/!hasParameters);
    if (!object) continue;  // an unknown class without parameters is left out
    SetParameters(card, *object, path);
    Pool->AddCard(std::dynamic_pointer_cast<GameCard>(object));
  }
}

// ---- rules ----

void KeloJsonFactory::FillRuleRegistry(RuleRegistryPtr& Registry) {
  size_t made = 0;
  for (const char* page : {"Init", "Round", "Deal", "Wrapup"}) {
    const std::string key = std::string(page) + "Rules";
    if (const Json* rules = ArrayAt(config_, key.c_str(), ""))
      AddRulesToRegistry(*rules, page, "", *Registry, key, made);
  }
  const Json* cards = ArrayAt(config_, "Cards", "");
  if (!cards) return;
  for (size_t i = 0; i < cards->size(); ++i) {
    const Json& card = (*cards)[i];
    const std::string path = Index("Cards", i);
    auto id = card.find("CardID");
    if (id == card.end() || id->is_null()) throw ConfigError(path + ".CardID", "missing");
    const std::string cardId = JsonAsText(*id, path + ".CardID");
    for (const char* page : {"Deck", "Pickup", "Response"}) {
      const std::string key = std::string(page) + "Rules";
      if (const Json* rules = ArrayAt(card, key.c_str(), path))
        AddRulesToRegistry(*rules, page, cardId, *Registry, path + "." + key, made);
    }
  }
}

void KeloJsonFactory::AddRulesToRegistry(const Json& Rules, const std::string& Page, const std::string& CardID,
                                         RuleRegistry& Registry, const std::string& Path, size_t& Made) const {
  for (size_t i = 0; i < Rules.size(); ++i) {
    const Json& rule = Rules[i];
    const std::string path = Index(Path, i);
    RequireObject(rule, path);
    const Json* conditions = ArrayAt(rule, "Conditions", path);
    const size_t perRule = 1 + (conditions ? conditions->size() : 0);
    if (Page != "Response") {
      Charge(Made, perRule, kMaxRuleObjects, "rules and conditions", path);
      AddRuleToRegistry(rule, Page, CardID, "", Registry, path);
      continue;
    }
    const Json* responses = ArrayAt(rule, "ResponseIDs", path);
    if (!responses) throw ConfigError(path + ".ResponseIDs", "missing");
    Charge(Made, responses->size() * perRule, kMaxRuleObjects, "rules and conditions", path);
    for (size_t r = 0; r < responses->size(); ++r)
      AddRuleToRegistry(rule, Page, CardID, JsonAsText((*responses)[r], Index(path + ".ResponseIDs", r)), Registry,
                        path);
  }
}

void KeloJsonFactory::AddRuleToRegistry(const Json& Rule, const std::string& Page, const std::string& CardID,
                                        const std::string& ResponseID, RuleRegistry& Registry,
                                        const std::string& Path) const {
  std::vector<RuleConditionPtr> conditions;
  if (const Json* list = ArrayAt(Rule, "Conditions", Path)) {
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string path = Index(Path + ".Conditions", i);
      auto condition = NewCleanObject((*list)[i], "Condition", {}, path);
      SetParameters((*list)[i], *condition, path);
      conditions.push_back(std::dynamic_pointer_cast<ZeltCardGameEngine::RuleCondition>(condition));
    }
  }
  const bool hasParameters = Rule.contains("Parameters");
  auto object = NewCleanObject(Rule, "Rule", ConstructArgs{CardID, ResponseID, nullptr}, Path,
                               /*AllowMissing=*/!hasParameters);
  if (!object) return;  // an unknown class without parameters is left out, with its conditions
  SetParameters(Rule, *object, Path);
  try {
    Registry.AddRule(std::dynamic_pointer_cast<GameRule>(object), Page, conditions);
  } catch (const ConfigError& e) {
    throw ConfigError(Path, e.Message());
  }
}

// ---- states ----

void KeloJsonFactory::SetStateAutoChild(const Json& Object, const GameStatePtr& Node, const std::string& Path) const {
  const Json* autoChild = ObjectAt(Object, "AutoChild", Path);
  if (!autoChild) return;
  const std::string path = Path + ".AutoChild";
  auto tmpl = std::dynamic_pointer_cast<ZeltCardGameEngine::GameState>(
      NewCleanObject(*autoChild, "State", ConstructArgs{Node->ID()}, path));
  SetParameters(*autoChild, *tmpl, path);
  SetStateDefaultParameters(*autoChild, tmpl, path);
  Node->SetAutoChild(tmpl);
  if (const Json* defaults = ArrayAt(Object, "DefaultSet", Path))
    for (size_t i = 0; i < defaults->size(); ++i) Node->Set(JsonAsText((*defaults)[i], Index(Path + ".DefaultSet", i)));
}

void KeloJsonFactory::SetStateDefaultParameters(const Json& Object, const GameStatePtr& Node,
                                                const std::string& Path) const {
  const Json* params = ObjectAt(Object, "Parameters", Path);
  if (!params) return;
  auto snapshot = std::dynamic_pointer_cast<ZeltCardGameEngine::GameState>(
      NewCleanObject(Object, "State", ConstructArgs{Node->ID()}, Path));
  SetParameters(Object, *snapshot, Path);
  // The names are recorded as the properties they matched, so that a key written in
  // another case ("rate") is restored like the property it set ("Rate").
  ZeltCardGameEngine::NameSet names;
  const ClassInfo& info = snapshot->GetClassInfo();
  for (const auto& [key, value] : params->items()) {
    const ZeltUtility::PropertyInfo* p = info.FindPublic(key);
    names.Add(p ? p->Name() : key);
  }
  Node->AddDefaultParameters(names, snapshot);
}

void KeloJsonFactory::FillGameState(GameStatePtr& State) {
  const Json* states = ArrayAt(config_, "States", "");
  if (!states) return;
  if (const Json* rootConfig = Default("RootState")) {
    auto root = std::dynamic_pointer_cast<ZeltCardGameEngine::GameState>(
        NewCleanObject(*rootConfig, "State", ConstructArgs{State->ID()}, "Default.RootState"));
    SetParameters(*rootConfig, *root, "Default.RootState");
    State = root;
  }
  size_t made = 0;
  for (size_t i = 0; i < states->size(); ++i) {
    const Json& object = (*states)[i];
    const std::string path = Index("States", i);
    RequireObject(object, path);
    auto idIt = object.find("StateID");
    if (idIt == object.end() || idIt->is_null()) throw ConfigError(path + ".StateID", "missing");
    const std::string fullId = JsonAsText(*idIt, path + ".StateID");
    std::string id = fullId;
    GameStatePtr parent = State;
    ZeltCardGameEngine::GameState::DecomposeID(id, parent);
    if (!parent)
      throw ConfigError(path + ".StateID", "parent \"" + fullId.substr(0, fullId.size() - id.size() - 1) +
                                               "\" not found");
    GameStatePtr node;
    if (auto from = object.find("CloneFrom"); from != object.end() && !from->is_null()) {
      const std::string source = JsonAsText(*from, path + ".CloneFrom");
      GameStatePtr original = State->Get(source);
      if (!original) throw ConfigError(path + ".CloneFrom", "\"" + source + "\" not found");
      Charge(made, CountNodes(*original, kMaxStateNodes - made), kMaxStateNodes, "state nodes",
             path + ".CloneFrom");
      node = original->DeepClone(id);
    } else {
      Charge(made, 1, kMaxStateNodes, "state nodes", path);
      node = std::dynamic_pointer_cast<ZeltCardGameEngine::GameState>(NewCleanObject(object, "State", ConstructArgs{id}, path));
    }
    // The template and each of its default children are one node: a template is made here
    // without children, and its own "AutoChild" is not read. Nodes that a path creates on
    // the way are at most one per segment the document writes.
    if (ObjectAt(object, "AutoChild", path)) {
      const Json* defaults = ArrayAt(object, "DefaultSet", path);
      Charge(made, 1 + (defaults ? defaults->size() : 0), kMaxStateNodes, "state nodes", path + ".AutoChild");
    }
    SetStateAutoChild(object, node, path);
    SetParameters(object, *node, path);
    SetStateDefaultParameters(object, node, path);
    parent->Set(node);
  }
}

}  // namespace ZeltCardKeloGame
