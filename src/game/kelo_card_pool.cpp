/*
 * Keeps the category tags of the pool and fills them in lazily, so that even reading a tag can
 * change the pool.
 */
#include "game/kelo_card_pool.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& KeloCardPool::StaticClassInfo() {
  // The getters cast const away because reading a missing tag stores its default: reading
  // "QuizTag" through reflection can add an entry to Tags.
  static const ClassInfo info =
      ClassBuilder<KeloCardPool>("ZeltCardKeloGame.KeloCardPool", ClassKind::CardPool, &CardPool::StaticClassInfo())
          .Field("Tags", &KeloCardPool::Tags, Access::Internal)
          .Computed<std::string>(
              "RebootTag", [](const KeloCardPool& p) { return const_cast<KeloCardPool&>(p).RebootTag(); },
              [](KeloCardPool& p, std::string v) { p.SetRebootTag(std::move(v)); })
          .Computed<std::string>(
              "MissionTag", [](const KeloCardPool& p) { return const_cast<KeloCardPool&>(p).MissionTag(); },
              [](KeloCardPool& p, std::string v) { p.SetMissionTag(std::move(v)); })
          .Computed<std::string>(
              "QuizTag", [](const KeloCardPool& p) { return const_cast<KeloCardPool&>(p).QuizTag(); },
              [](KeloCardPool& p, std::string v) { p.SetQuizTag(std::move(v)); })
          .DefaultFactory()
          .Build();
  return info;
}

std::string KeloCardPool::GetTag(Tag tag) {
  if (const std::string* stored = Tags.Find(tag)) return *stored;
  // Indexed by the enumeration value, so the order must follow Tag: Quiz = 2 picks "quiz". A new
  // Tag needs its name here too.
  static constexpr const char* kNames[] = {"reboot", "mission", "quiz"};
  return Tags.Set(tag, kNames[static_cast<int>(tag)]);
}

}  // namespace ZeltCardKeloGame
