#include "lint_references.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>

#include "engine/card_pool.h"
#include "game/calendar_rules.h"
#include "game/character_rules.h"
#include "game/character_state.h"
#include "game/composite_task_state.h"
#include "game/conditions.h"
#include "game/deal_rules.h"
#include "game/deck_rules.h"
#include "game/effect_states.h"
#include "game/game_classes.h"
#include "game/indicator_rules.h"
#include "game/kelo_cards.h"
#include "game/quiz_rules.h"
#include "game/request_rules.h"
#include "game/request_states.h"
#include "game/task_rules.h"
#include "game/task_states.h"
#include "game/token_rules.h"
#include "reflect/value_traits.h"

namespace KeloTool {

namespace {

using ZeltUtility::ClassInfo;
using ZeltUtility::ConstructArgs;
using ZeltUtility::Json;
using ZeltUtility::Reflectable;
namespace Game = ZeltCardKeloGame;

std::string InQuotes(const std::string& text) { return "\"" + text + "\""; }

std::string Indexed(const std::string& key, size_t i) { return key + "[" + std::to_string(i) + "]"; }

// The member of an object's "Parameters" as the factory matches it: the exact name first,
// then a name that differs only in case.
const Json* Parameter(const Json& object, std::string_view name) {
  auto params = object.find("Parameters");
  if (params == object.end() || !params->is_object()) return nullptr;
  if (auto exact = params->find(std::string(name)); exact != params->end()) return &*exact;
  auto same = [&](const std::string& key) {
    return key.size() == name.size() &&
           std::equal(key.begin(), key.end(), name.begin(), [](unsigned char a, unsigned char b) {
             return std::tolower(a) == std::tolower(b);
           });
  };
  for (auto it = params->begin(); it != params->end(); ++it)
    if (same(it.key())) return &*it;
  return nullptr;
}

std::string TextOr(const Json* value, const std::string& fallback = {}) {
  if (!value || value->is_null()) return fallback;
  return ZeltUtility::JsonAsText(*value, "");
}

std::vector<std::string> Split(const std::string& path, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t dot; (dot = path.find(separator, start)) != std::string::npos; start = dot + 1)
    parts.push_back(path.substr(start, dot - start));
  parts.push_back(path.substr(start));
  return parts;
}

template <class T>
T* As(const std::shared_ptr<Reflectable>& object) {
  return dynamic_cast<T*>(object.get());
}

class Collector {
 public:
  Collector(const Json& merged, Game::KeloRootState& root, ZeltCardGameEngine::CardPool& pool,
            ConfigurationReferences& out)
      : merged_(merged), root_(root), pool_(pool), out_(out), registry_(Game::GameClasses()) {}

  void Document(const Json& document, const std::string& prefix) {
    static const char* const kGlobalPages[] = {"Init", "Round", "Deal", "Wrapup"};
    for (const char* page : kGlobalPages) {
      const std::string key = std::string(page) + "Rules";
      ForEach(document, key, [&](const Json& rule, size_t i) { Rule(rule, prefix + Indexed(key, i), page, {}, nullptr); });
    }
    ForEach(document, "Cards", [&](const Json& card, size_t i) { Card(card, prefix + Indexed("Cards", i)); });
    ForEach(document, "States", [&](const Json& state, size_t i) { State(state, prefix + Indexed("States", i)); });
  }

  // What only the built tree knows: effects and token values created by templates and
  // copies, and the tasks that composite tasks generate.
  void Tree() {
    for (const auto& effect : root_.EffectList()) {
      const std::string fullId = effect->FullID();
      // The prediction effect shows one tooltip per level, the others one each.
      if (fullId == "Effects.gl.pred") {
        for (int level = 1; level <= effect->MaxLevel; ++level)
          Key("effect_pred" + std::to_string(level), PlaceOf(fullId));
      } else {
        Key("effect_" + effect->ID(), PlaceOf(fullId));
      }
    }
    if (auto tokens = root_.Get("Tokens"))
      for (const auto& [id, node] : tokens->Children())
        if (auto token = std::dynamic_pointer_cast<Game::TokenState>(node); token && !token->Value.empty())
          Key(token->Value, PlaceOf(token->FullID()));
    for (const auto& task : root_.CompositeTaskList()) {
      if (!task) continue;
      const std::string place = PlaceOf(task->FullID());
      const std::string type = task->Type();
      if (task->Checklist)
        for (const auto& [group, jobs] : *task->Checklist) {
          if (!task->AccomplishSingleJobs) {
            Task(type, task->AccomplishmentID(group, nullptr), place);
            continue;
          }
          for (const auto& job : jobs) Task(type, task->AccomplishmentID(group, job.get()), place);
        }
      if (auto* characters = dynamic_cast<Game::CharacterTaskState*>(task.get()))
        for (const auto& group : characters->Characters)
          for (const auto& id : group) Character(id, place);
      if (auto* multiple = dynamic_cast<Game::MultipleTaskState*>(task.get()))
        for (const auto& group : multiple->Tasks)
          for (const auto& id : group) Task(multiple->Section.value_or(type), id, place);
    }
  }

 private:
  template <class Visit>
  static void ForEach(const Json& object, const std::string& key, Visit&& visit) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return;
    for (size_t i = 0; i < it->size(); ++i)
      if ((*it)[i].is_object()) visit((*it)[i], i);
  }

  // The class an object names, found as the factory finds it; nullptr when it does not
  // exist. `name` receives the normalised name.
  const ClassInfo* FindClass(const Json& object, const std::string& kind, std::string& name) const {
    auto it = object.find("Class");
    if (it != object.end() && !it->is_null()) {
      name = ZeltUtility::JsonAsText(*it, "Class");
    } else {
      auto defaults = merged_.find("Default");
      if (defaults == merged_.end() || !defaults->is_object()) return nullptr;
      name = TextOr(defaults->contains(kind + "Class") ? &(*defaults)[kind + "Class"] : nullptr);
    }
    if (name.empty()) return nullptr;
    if (!name.ends_with(kind)) name += kind;
    if (const ClassInfo* info = registry_.Find(name)) return info;
    auto defaults = merged_.find("Default");
    if (defaults != merged_.end() && defaults->is_object())
      if (auto ns = defaults->find("Namespace"); ns != defaults->end() && ns->is_string())
        return registry_.Find(ns->get<std::string>() + "." + name);
    return nullptr;
  }

  std::shared_ptr<Reflectable> Create(const Json& object, const ClassInfo& info, const ConstructArgs& args,
                                      const std::string& place) const {
    if (info.IsAbstract()) return nullptr;
    auto created = info.Create(args);
    if (auto params = object.find("Parameters"); params != object.end() && params->is_object())
      ZeltUtility::PopulateProperties(*created, *params, place);
    return created;
  }

  void Card(const Json& object, const std::string& index) {
    const std::string id = TextOr(object.contains("CardID") ? &object["CardID"] : nullptr);
    CardEntry card;
    card.id = id;
    card.place = index + " (card " + InQuotes(id) + ")";
    std::string className;
    const ClassInfo* info = FindClass(object, "Card", className);
    if (!info) {
      out_.missingClasses.push_back({className, card.place});
      return;
    }
    auto created = Create(object, *info, ConstructArgs{id, {}, &pool_}, card.place);
    if (auto* kelo = As<Game::KeloGameCard>(created)) {
      card.character = kelo->Character;
      card.acts = kelo->Acts;
      for (int act : kelo->Acts) out_.lastAct = std::max(out_.lastAct, act);
      if (!kelo->Character.empty()) Character(kelo->Character, card.place);
    }
    if (auto* mission = As<Game::MissionCard>(created))
      for (const auto& m : mission->Missions) Task("Missions", m, card.place);
    if (auto* reboot = As<Game::RebootCard>(created)) {
      card.isRebootCard = true;
      card.rebootIndicator = reboot->Indicator;
    }
    card.isQuizCard = As<Game::QuizCard>(created) != nullptr;

    static const char* const kCardPages[] = {"Deck", "Pickup", "Response"};
    for (const char* page : kCardPages) {
      const std::string key = std::string(page) + "Rules";
      ForEach(object, key, [&](const Json& rule, size_t i) { Rule(rule, card.place + "." + Indexed(key, i), page, id, &card); });
    }

    Key(id + ".q", card.place);
    for (const auto& response : DisplayOrder(card.responses))
      if (auto answer = AnswerName(response); !answer.empty()) Key(id + "." + answer, card.place);
    if (!card.character.empty()) Key(card.character + ".n", card.place);
    out_.cards.push_back(std::move(card));
  }

  void Rule(const Json& object, const std::string& index, const std::string& page, const std::string& cardId,
            CardEntry* card) {
    std::string className;
    const ClassInfo* info = FindClass(object, "Rule", className);
    if (!info) {
      out_.missingClasses.push_back({className, index});
      return;
    }
    const std::string place = index + " (" + info->ShortName() + ")";
    std::string responseId;
    if (page == "Response" && card) {
      auto ids = object.find("ResponseIDs");
      if (ids != object.end() && ids->is_array()) {
        if (ids->empty()) out_.responseRulesWithoutIDs.push_back(place);
        for (const auto& value : *ids) {
          const std::string text = ZeltUtility::JsonAsText(value, place);
          if (responseId.empty()) responseId = text;
          if (std::find(card->responses.begin(), card->responses.end(), text) != card->responses.end()) continue;
          card->responses.push_back(text);
          if (AnswerName(text).empty()) out_.badResponseIDs.push_back({text, card->place});
        }
      }
    }
    auto rule = Create(object, *info, ConstructArgs{cardId, responseId}, place);
    if (rule) RuleReferences(*rule, place, page, card);
    ForEach(object, "Conditions", [&](const Json& condition, size_t i) {
      std::string name;
      const ClassInfo* conditionInfo = FindClass(condition, "Condition", name);
      if (!conditionInfo) return;  // the factory rejects these, so they never get here
      const std::string conditionPlace = place + "." + Indexed("Conditions", i) + " (" + conditionInfo->ShortName() + ")";
      if (auto created = Create(condition, *conditionInfo, {}, conditionPlace))
        ConditionReferences(*created, conditionPlace);
    });
  }

  void RuleReferences(Reflectable& rule, const std::string& place, const std::string& page, CardEntry* card) {
    const ClassInfo& info = rule.GetClassInfo();
    // The dealing subclasses overwrite CardToDeal; only the plain rule deals what it names.
    if (&info == &Game::DealCardRule::StaticClassInfo())
      if (auto& dealt = static_cast<Game::DealCardRule&>(rule).CardToDeal) out_.requestedCards.push_back({*dealt, place});
    if (auto* request = dynamic_cast<Game::RequestCardRule*>(&rule); request && request->RequestedCard)
      out_.requestedCards.push_back({*request->RequestedCard, place});
    if (auto* maxYear = dynamic_cast<Game::HandleMaxYearRule*>(&rule); maxYear && maxYear->RequestCard)
      out_.requestedCards.push_back({*maxYear->RequestCard, place});
    if (auto* deck = dynamic_cast<Game::PutInDeckRule*>(&rule); deck && card && page == "Deck") card->hasDeckRule = true;
    if (auto* balance = dynamic_cast<Game::HandleIndicatorsBalanceRule*>(&rule); balance && balance->Indicators)
      for (const auto& id : *balance->Indicators)
        if (std::find(out_.rebootIndicators.begin(), out_.rebootIndicators.end(), id) == out_.rebootIndicators.end())
          out_.rebootIndicators.push_back(id);
    if (dynamic_cast<Game::HandleQuizRule*>(&rule)) out_.hasQuizRule = true;

    if (auto* state = dynamic_cast<Game::SetCharacterStateRule*>(&rule); state && state->Characters)
      for (const auto& id : *state->Characters) Character(id, place);
    if (auto* style = dynamic_cast<Game::SetCharacterStyleRule*>(&rule); style && style->Characters) {
      for (const auto& id : *style->Characters) Character(id, place);
      if (style->Styles)
        for (size_t i = 0; i < style->Characters->size() && i < style->Styles->size(); ++i)
          out_.styles.push_back({(*style->Characters)[i], (*style->Styles)[i], place});
    }

    auto missions = [&](const std::optional<std::vector<std::string>>& ids) {
      if (ids)
        for (const auto& id : *ids) Task("Missions", id, place);
    };
    if (auto* r = dynamic_cast<Game::AccomplishMissionRule*>(&rule)) missions(r->Missions);
    if (auto* r = dynamic_cast<Game::AttemptMissionRule*>(&rule); r && r->Missions)
      for (const auto& id : *r->Missions) Task("Missions", id, place, Use::Counts);
    if (auto* r = dynamic_cast<Game::UnAccomplishMissionRule*>(&rule)) missions(r->Missions);
    if (auto* r = dynamic_cast<Game::UnAccomplishRandomMissionRule*>(&rule)) missions(r->Missions);
    auto achievements = [&](const std::optional<std::vector<std::string>>& ids) {
      if (ids)
        for (const auto& id : *ids) Task("Achievements", id, place);
    };
    if (auto* r = dynamic_cast<Game::AccomplishAchievementRule*>(&rule)) achievements(r->Achievements);
    if (auto* r = dynamic_cast<Game::AttemptAchievementRule*>(&rule)) achievements(r->Achievements);

    // A token holds a translation key, which the question shows in place of {token}.
    if (auto* token = dynamic_cast<Game::SetTokenRule*>(&rule); token && token->Value && !token->Value->empty())
      Key(*token->Value, place);
  }

  void ConditionReferences(Reflectable& condition, const std::string& place) {
    if (auto* seen = dynamic_cast<Game::CardSeenCondition*>(&condition); seen && seen->SeenCards)
      for (const auto& id : *seen->SeenCards) out_.testedCards.push_back({id, place});
    if (auto* given = dynamic_cast<Game::ResponseGivenCondition*>(&condition); given && given->GivenResponses)
      for (const auto& entry : *given->GivenResponses)
        if (auto colon = entry.find(':'); colon != std::string::npos)
          out_.testedCards.push_back({entry.substr(0, colon), place});
    if (auto* state = dynamic_cast<Game::CharacterStateCondition*>(&condition); state && state->Characters)
      for (const auto& id : *state->Characters) Character(id, place);
    if (auto* act = dynamic_cast<Game::HistoryActCondition*>(&condition); act && act->Acts)
      for (int a : *act->Acts) out_.lastAct = std::max(out_.lastAct, a);
    if (auto* done = dynamic_cast<Game::MissionAccomplishedCondition*>(&condition); done && done->Missions)
      for (const auto& id : *done->Missions) Task("Missions", id, place);
    if (auto* tried = dynamic_cast<Game::MissionAttemptedCondition*>(&condition); tried && tried->Missions)
      for (const auto& id : *tried->Missions) Task("Missions", id, place, Use::Counts);
  }

  void State(const Json& object, const std::string& index) {
    const std::string id = TextOr(object.contains("StateID") ? &object["StateID"] : nullptr);
    const std::string place = index + " (state " + InQuotes(id) + ")";
    statePlaces_[id] = place;
    auto path = Split(id, '.');
    // The past history mirrors the main tree: its twins name the same things.
    if (path.size() > 1 && path.front() == "PastHistory") path.erase(path.begin());
    if (path.size() == 2 && path[0] == "Characters") {
      Character(path[1], place);
      if (auto style = TextOr(Parameter(object, "CurrentStyle")); !style.empty())
        out_.styles.push_back({path[1], style, place});
    }
    if (id == "Characters")
      if (auto child = object.find("AutoChild"); child != object.end() && child->is_object())
        if (auto style = TextOr(Parameter(*child, "CurrentStyle")); !style.empty()) out_.templateStyle = {style, place};
    if (path.size() == 3 && path[0] == "Tasks") Task(path[1], path[2], place, Use::Declares);
  }

  // The place of the States object that made a node, or of the nearest ancestor made by
  // one (nodes also come from templates and copies).
  std::string PlaceOf(const std::string& fullId) const {
    for (std::string id = fullId;;) {
      if (auto it = statePlaces_.find(id); it != statePlaces_.end()) return it->second;
      auto dot = id.rfind('.');
      if (dot == std::string::npos) return "state " + InQuotes(fullId);
      id.resize(dot);
    }
  }

  void Character(const std::string& id, const std::string& place) { out_.characters.push_back({id, place}); }
  void Key(const std::string& key, const std::string& place) { out_.translationKeys.push_back({key, place}); }
  // How a reference uses a task: only a mission that is declared and only ever counted
  // is a counter (see ConfigurationReferences::counters).
  enum class Use { Accomplishes, Counts, Declares };
  void Task(const std::string& type, const std::string& id, const std::string& place, Use use = Use::Accomplishes) {
    if (type == "Missions") {
      out_.missions.push_back({id, place});
      MissionUse& seen = missionUses_[id];
      seen.declared |= use == Use::Declares;
      seen.accomplished |= use == Use::Accomplishes;
    }
    if (type == "Achievements") out_.achievements.push_back({id, place});
  }

 public:
  // Moves the references of counters out of `missions`; call after every document.
  void SeparateCounters() {
    auto isCounter = [&](const NamedReference& r) {
      auto it = missionUses_.find(r.id);
      return it != missionUses_.end() && it->second.declared && !it->second.accomplished;
    };
    std::vector<NamedReference> missions;
    for (auto& r : out_.missions) (isCounter(r) ? out_.counters : missions).push_back(std::move(r));
    out_.missions = std::move(missions);
  }

 private:
  struct MissionUse {
    bool declared = false;
    bool accomplished = false;
  };
  std::unordered_map<std::string, MissionUse> missionUses_;

  const Json& merged_;
  Game::KeloRootState& root_;
  ZeltCardGameEngine::CardPool& pool_;
  ConfigurationReferences& out_;
  const ZeltUtility::ClassRegistry& registry_;
  std::unordered_map<std::string, std::string> statePlaces_;
};

}  // namespace

std::string AnswerName(const std::string& responseId) {
  if (responseId.empty() || responseId.size() > 9) return {};
  if (!std::all_of(responseId.begin(), responseId.end(), [](unsigned char c) { return std::isdigit(c); })) return {};
  return "a" + std::to_string(std::stol(responseId) + 1);
}

std::vector<std::string> DisplayOrder(std::vector<std::string> responses) {
  std::sort(responses.begin(), responses.end());
  return responses;
}

ConfigurationReferences CollectReferences(const std::vector<Json>& documents, const std::vector<std::string>& names,
                                          const Json& merged, Game::KeloRootState& root,
                                          ZeltCardGameEngine::CardPool& pool) {
  ConfigurationReferences out;
  Collector collector(merged, root, pool, out);
  for (size_t i = 0; i < documents.size(); ++i) {
    std::string prefix;
    if (documents.size() > 1 && i < names.size())
      prefix = std::filesystem::path(names[i]).filename().string() + ": ";
    collector.Document(documents[i], prefix);
  }
  collector.Tree();
  collector.SeparateCounters();
  return out;
}

}  // namespace KeloTool
