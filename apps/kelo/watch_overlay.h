// The live-reloading game's word on screen: a panel at the foot of the screen, over everything
// the scenes draw, that says what the last change of the content did — the problems of broken
// content (each with its file and place), or what a reload did ("Rules reloaded: replayed to
// round 12 of 12"). It is for the designer at the desk, not the player, so its texts are
// English and not in the translation tables.
//
// It lives in the persistent scene, so it stays across scene changes, and it takes no pointer
// input: the game goes on being played under it. Look: a panel of the screens (ui/panel.svg),
// the title in Caption type (32 bold; Alarm for problems, Leaf for a reload), the lines in Small
// type (26, Moon).
// Thread: main only. The engine must outlive the overlay.
#pragma once

#include <string>

namespace Kelo::Platform {
class Engine;
class GameObject;
class Text;
}  // namespace Kelo::Platform

namespace KeloApp {

class WatchOverlay {
 public:
  enum class Tone { Problem, Notice };

  // Builds the hidden panel in the engine's persistent scene.
  explicit WatchOverlay(Kelo::Platform::Engine& engine);
  ~WatchOverlay();
  WatchOverlay(const WatchOverlay&) = delete;
  WatchOverlay& operator=(const WatchOverlay&) = delete;

  void Show(Tone tone, const std::string& title, const std::string& lines);
  void Hide();

  bool shown() const;
  // The title and the lines as shown, one text; empty while hidden.
  std::string text() const;

  // The most lines of problems the panel has room for; the rest are counted in a last line.
  static constexpr int kMaxLines = 6;

 private:
  Kelo::Platform::Engine& engine_;
  Kelo::Platform::GameObject* root_ = nullptr;
  Kelo::Platform::Text* title_ = nullptr;
  Kelo::Platform::Text* lines_ = nullptr;
};

}  // namespace KeloApp
