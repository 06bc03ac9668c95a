// The game's card pool: the engine's pool plus the tags that name the categories of
// the special cards (reboot, mission, quiz). The presentation recognises mission cards
// by the tag "mission".
#pragma once

#include <memory>
#include <string>

#include "engine/card_pool.h"

namespace ZeltCardKeloGame {

using ZeltCardGameEngine::OrderedMap;

class KeloCardPool : public ZeltCardGameEngine::CardPool {
  KELO_REFLECTABLE()

 public:
  enum class Tag { Reboot = 0, Mission = 1, Quiz = 2 };

  KeloCardPool() = default;

  // Reading returns the stored tag or, when none is stored, stores and returns the
  // enumeration name in lower case ("reboot", "mission", "quiz"). Writing stores.
  std::string RebootTag() { return GetTag(Tag::Reboot); }
  std::string MissionTag() { return GetTag(Tag::Mission); }
  std::string QuizTag() { return GetTag(Tag::Quiz); }
  void SetRebootTag(std::string Value) { Tags.Set(Tag::Reboot, std::move(Value)); }
  void SetMissionTag(std::string Value) { Tags.Set(Tag::Mission, std::move(Value)); }
  void SetQuizTag(std::string Value) { Tags.Set(Tag::Quiz, std::move(Value)); }

  OrderedMap<Tag, std::string> Tags;

 private:
  std::string GetTag(Tag tag);
};
using KeloCardPoolPtr = std::shared_ptr<KeloCardPool>;

}  // namespace ZeltCardKeloGame
