// SceneServices: the process-wide services that the scenes' components reach — the save system,
// the preferences and the translations.
//
// The game uses the shared instances (SaveSystem::Shared(), Preferences::Shared(),
// Translations::Shared()); tests and tools hand in their own with Set, so that a scene runs over
// files in a temporary folder. What is set is borrowed and must outlive every component and task
// that uses it; Reset() returns to the shared instances. Thread: main only.
#pragma once

namespace ZeltUtility {
class Preferences;
class SaveSystem;
}  // namespace ZeltUtility
namespace ZeltLocalization {
class Translations;
}

namespace ZeltViewGraphics {

struct SceneServices {
  static ZeltUtility::SaveSystem& saves();
  static ZeltUtility::Preferences& preferences();
  static ZeltLocalization::Translations& translations();

  // Null leaves that service shared.
  static void Set(ZeltUtility::SaveSystem* saves, ZeltUtility::Preferences* preferences,
                  ZeltLocalization::Translations* translations);
  static void Reset() { Set(nullptr, nullptr, nullptr); }
};

}  // namespace ZeltViewGraphics
