// `kelo --watch`: the game takes the content folder's changes while it runs.
//
// A worker polls the content's stamps (watch_stamps.h); each frame the main thread takes the
// debounced set of changed files and, first, checks the whole content as it is on disk now
// (watch_content.h). Broken content changes nothing in the running game: the problems are
// logged as errors and shown on the overlay (watch_overlay.h) until a later change makes the
// content sound again, which takes the overlay away. Sound content is taken by its parts:
//   texts       the translation tables are read again and the language change is announced,
//               so every text on screen, the card's included, is translated again at once;
//   art         each changed picture is dropped from the renderer's sprite cache, and drawn
//               from the new file in the next frame;
//   rules, databases
//               the engine is built again from the configuration documents and the current
//               match replayed on it (watch_replay.h) with the same start, draws and answers,
//               up to the round it had reached or the nearest one the new rules reach; the
//               card loop then draws the table card again; the overlay says how far the replay
//               went for a few seconds. The card's mission data is read again; the other
//               screens read the databases when their scene loads. The configuration asset
//               the game starts from (a scratch copy, see PrepareWatchedAsset) is written
//               again, so a new match after a game over plays the new rules too;
//   scenes      prefabs, animators and scenes are checked, and taken when their scene loads
//               next (the overlay says so): the scene in play is not loaded again, since that
//               would replay its whole start.
//
// The match record: every answer the core keeper plays is recorded (its response observer)
// with the card it answered. A match is adopted when the keeper gets an engine this session did
// not build: a fresh match of the watched asset is replayed from the configuration itself, a
// resumed one from a copy of the state it resumed on.
// Thread: main only. One session per process; the engine must outlive it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "runtime/task.h"
#include "watch_overlay.h"
#include "watch_replay.h"
#include "watch_stamps.h"

namespace Kelo::Platform {
class ComponentRegistry;
}
namespace ZeltCardKeloGame {
class KeloGameService;
}

namespace KeloApp {

struct WatchOptions {
  std::filesystem::path contentRoot;
  std::vector<std::string> buildList;
  std::function<void(Kelo::Platform::ComponentRegistry&)> registerComponents;
  // The folder of the configuration asset the game starts from (PrepareWatchedAsset's).
  std::filesystem::path assetFolder;
  // The generators the asset's fresh match was built with.
  GeneratorStates assetBuild;
  ContentWatcher::Timing timing;
  double noticeMs = 5000;  // how long a reload's notice stays (game time)
};

// Writes the configuration asset built from the content's documents, and an asset index naming
// it ("KeloConfig": "conf.txt"), into `folder`, building with the generators at `build` and
// putting back the ones current before. Throws the configuration's first problem.
void PrepareWatchedAsset(const std::filesystem::path& contentRoot, const std::filesystem::path& folder,
                         const GeneratorStates& build);

class WatchSession {
 public:
  // Starts the watcher and hooks the engine's frames; content already broken (a translation
  // table, a database, a scene the start could pass) shows at once. Expects: the components
  // registered.
  WatchSession(Kelo::Platform::Engine& engine, WatchOptions options);
  ~WatchSession();
  WatchSession(const WatchSession&) = delete;
  WatchSession& operator=(const WatchSession&) = delete;

  // The process's session; nullptr when the game is not watching.
  static WatchSession* Current();

  // How many change sets have been handled (taken, or shown as broken).
  long handled() const { return handled_; }
  const WatchOverlay& overlay() const { return overlay_; }
  // {"overlay": text or null, "broken", "handled", "answers_recorded", "reloads": [each handled
  // set: "files", "result" ("applied" or "broken"), "problems" or "done", "replay" after a
  // rebuild, "ms" the main thread's time for it]}.
  nlohmann::ordered_json Report() const;

  // One frame's work: the match adopted, the changes taken. Called by the frame hook; tests
  // may call it.
  void Tick(double deltaMs);

 private:
  void AdoptIfNew();
  void Record(const std::string& card, const std::string& response);
  void Handle(const std::vector<std::filesystem::path>& files);
  // Logs the problems as errors and shows them until sound content takes them away.
  void ShowProblems(const std::vector<std::string>& problems);
  nlohmann::ordered_json Rebuild();
  void ReloadTexts();
  void ReloadArt(const std::vector<std::filesystem::path>& files);
  void RedrawCard(bool databases);
  void RunTask(ZeltUtility::Task<void> task);
  void InstallObserver();

  Kelo::Platform::Engine& engine_;
  WatchOptions options_;
  ContentWatcher watcher_;
  WatchOverlay overlay_;
  Kelo::Platform::Engine::HookId hook_ = 0;
  std::vector<ZeltUtility::Task<void>> tasks_;
  // The engine the match record belongs to, and the record.
  std::weak_ptr<ZeltCardKeloGame::KeloGameService> known_;
  MatchRecord record_;
  std::set<std::filesystem::path> unapplied_;  // changed files not yet taken
  const void* observedKeeper_ = nullptr;
  bool broken_ = false;
  double noticeLeftMs_ = 0;
  long handled_ = 0;
  nlohmann::ordered_json reloads_ = nlohmann::ordered_json::array();
};

}  // namespace KeloApp
