/*
 * Keeps a running match in step with content files that change on disk. A frame hook drives Tick,
 * which adopts the match the core keeper holds, takes the watcher's settled changes and passes
 * them to Handle. Handle checks the whole content first, then rebuilds the engine by replaying the
 * record, drops changed pictures and starts the text reload. The record grows through the keeper's
 * response observer, and a rebuild cuts it to the answers that could be replayed. Generator states
 * are put back when a replay fails, so the match draws on undisturbed.
 */
#include "watch_session.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <set>

#include "controller/core_keeper.h"
#include "crypto/key_material.h"
#include "game/kelo_json_factory.h"
#include "localization/translations.h"
#include "persistence/configuration_export.h"
#include "persistence/game_core.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "runtime/log.h"
#include "view/card/card_info_loader.h"
#include "view/flow/across_scene_variable_carrier.h"
#include "view/flow/card_manager.h"
#include "view/menu/kelo_debug.h"
#include "viewmodel/card_model.h"
#include "viewmodel/view_model.h"
#include "watch_content.h"

namespace KeloApp {

namespace fs = std::filesystem;
using ZeltController::CoreKeeper;

namespace {

WatchSession* currentWatchSession = nullptr;

// Joins at most `most` lines and counts the rest: five lines with a limit of three give three
// lines and "... and 2 more (see the log)".
std::string JoinLines(const std::vector<std::string>& lines, std::size_t most) {
  std::string out;
  for (std::size_t i = 0; i < lines.size() && i < most; ++i) out += (out.empty() ? "" : "\n") + lines[i];
  if (lines.size() > most) out += "\n... and " + std::to_string(lines.size() - most) + " more (see the log)";
  return out;
}

// The change is announced only after the load has finished, so that listeners do not translate
// from the old tables.
ZeltUtility::Task<void> ReadTextsAgain() {
  auto& translations = ZeltLocalization::Translations::Shared();
  co_await translations.LoadLocalizationDataViaLocalFile();
  translations.OnLanguageChanged().Raise();
}

}  // namespace

// The documents are read before the generators are touched, so an unreadable document throws with
// nothing to put back. From the restore on, both ways out return the generators to the running
// match's states. The index is written last, once the asset it names exists.
void PrepareWatchedAsset(const fs::path& contentRoot, const fs::path& folder, const GeneratorStates& build) {
  const auto documents = ReadConfigurationDocuments(ConfigurationDocuments(contentRoot));
  const GeneratorStates current = GeneratorStates::Now();
  fs::create_directories(folder);
  build.Restore();
  try {
    ZeltUtility::WriteConfigurationAsset(ZeltCardKeloGame::KeloJsonFactory::Merge(documents), folder / "conf.txt",
                                         ObscureEncryption::KeyMaterial());
  } catch (...) {
    current.Restore();
    throw;
  }
  current.Restore();
  std::ofstream(folder / "assets.json", std::ios::trunc) << R"({"labels": {"KeloConfig": "conf.txt"}})" << "\n";
}

// The watcher is built from options_, not from the parameter, which has been moved from by then;
// this relies on options_ being declared before watcher_. The watcher's baseline is also read
// before the content check below, so a file saved during that check still counts as a change.
WatchSession::WatchSession(Kelo::Platform::Engine& engine, WatchOptions options)
    : engine_(engine),
      options_(std::move(options)),
      watcher_(WatchedRoots(options_.contentRoot), options_.timing),
      overlay_(engine) {
  currentWatchSession = this;
  hook_ = engine_.AddFrameHook([this](double deltaMs) { Tick(deltaMs); });
  watcher_.Start();
  ZeltUtility::LogInformation("Watching " + options_.contentRoot.string() + " for changes");
  // The game has started on what it could read; what is broken already shows from the start.
  const auto problems = CheckContent(options_.contentRoot, options_.buildList, options_.registerComponents);
  if (!problems.empty()) ShowProblems(problems);
}

// Setting broken_ keeps Tick from hiding the overlay when an earlier notice's time runs out. The
// log gets every problem, the overlay only the first kMaxLines.
void WatchSession::ShowProblems(const std::vector<std::string>& problems) {
  broken_ = true;
  for (const auto& problem : problems) ZeltUtility::LogError("Content: " + problem);
  overlay_.Show(WatchOverlay::Tone::Problem, "Content problem: the game plays on as it was",
                JoinLines(problems, WatchOverlay::kMaxLines));
}

// The hook and the observer both capture this object, so they are taken back here. The observer is
// cleared only if the current keeper is the one it was installed on.
WatchSession::~WatchSession() {
  engine_.RemoveFrameHook(hook_);
  if (observedKeeper_ == &CoreKeeper::instance()) CoreKeeper::instance().SetResponseObserver({});
  if (currentWatchSession == this) currentWatchSession = nullptr;
}

WatchSession* WatchSession::Current() { return currentWatchSession; }

// The task is kept in tasks_ until Tick finds it done and collects its result or exception.
void WatchSession::RunTask(ZeltUtility::Task<void> task) {
  task.Start();
  tasks_.push_back(std::move(task));
}

// Runs each frame because the keeper instance may be replaced; it returns at once while the keeper
// is still the observed one.
void WatchSession::InstallObserver() {
  auto& keeper = CoreKeeper::instance();
  if (observedKeeper_ == &keeper) return;
  keeper.SetResponseObserver([this](const std::string& card, const std::string& response) { Record(card, response); });
  observedKeeper_ = &keeper;
}

// The match is adopted before changes are handled, so a rebuild replays the record of the match
// now in play. Changes come last, so a new notice does not lose this frame's time.
void WatchSession::Tick(double deltaMs) {
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (!it->IsDone()) {
      ++it;
      continue;
    }
    try {
      it->GetResult();
    } catch (const std::exception& e) {
      ZeltUtility::LogError(std::string("Live reload: ") + e.what());
    }
    it = tasks_.erase(it);
  }
  InstallObserver();
  AdoptIfNew();
  // The time is subtracted only while a notice is running. At 16 ms a frame, 5000 ms run out on
  // the 313th frame.
  if (noticeLeftMs_ > 0 && (noticeLeftMs_ -= deltaMs) <= 0 && !broken_) overlay_.Hide();
  const auto files = watcher_.TakeChanges();
  if (!files.empty()) Handle(files);
}

// Starts a new record when the keeper's engine is not the known one. The weak pointer does not
// keep an old engine alive, and once that engine is gone it yields null rather than an address a
// new engine might reuse.
void WatchSession::AdoptIfNew() {
  auto& keeper = CoreKeeper::instance();
  if (!keeper.HasCore() || keeper.GetGameService() == known_.lock()) return;
  known_ = keeper.GetGameService();
  record_ = MatchRecord{};
  const auto* carrier = ZeltViewGraphics::AcrossSceneVariableCarrier::Instance();
  const auto& core = carrier ? carrier->core : nullptr;
  const bool freshFromAsset = core && core->GameService() == keeper.GetGameService() && !core->ResumedSavedState();
  // A fresh match of the watched asset is the configuration's own: built again from it, the
  // Init page and the first deal change with the rules. Any other match is replayed from the
  // state it was resumed on.
  if (!freshFromAsset) record_.start = keeper.GetGameState()->DeepClone();
  record_.build = options_.assetBuild;
  record_.play = GeneratorStates::Now();
  ZeltUtility::LogInformation(freshFromAsset ? "Live reload: recording a fresh match"
                                             : "Live reload: recording the match from its saved state");
}

void WatchSession::Record(const std::string& card, const std::string& response) {
  // An answer can arrive before the next Tick has seen a new match. Without adopting here, the
  // check below would drop that answer.
  AdoptIfNew();
  if (CoreKeeper::instance().GetGameService() == known_.lock()) record_.answers.push_back({card, response});
}

nlohmann::ordered_json WatchSession::Rebuild() {
  auto& keeper = CoreKeeper::instance();
  nlohmann::ordered_json replay = nlohmann::ordered_json::object();
  const auto documents = ReadConfigurationDocuments(ConfigurationDocuments(options_.contentRoot));
  const int roundBefore = keeper.HasCore() ? keeper.GetRound() : -1;
  const GeneratorStates before = GeneratorStates::Now();
  ReplayResult result;
  try {
    // On success the generators stay where the replay left them, so the rebuilt match draws on
    // from there.
    result = Replay(documents, record_);
  } catch (...) {
    before.Restore();  // the running match draws on as if nothing had been tried
    throw;
  }
  const std::size_t recorded = record_.answers.size();
  // Answers past the stop are not part of the rebuilt match. If 8 were recorded and 2 replayed, 2
  // remain, and new answers follow those.
  record_.answers.resize(result.replayed);
  keeper.SetCoreAttributes(result.service, result.service->GameState());
  // Marks the rebuilt engine as known; otherwise AdoptIfNew would take it for a new match and
  // throw the record away.
  known_ = result.service;
  PrepareWatchedAsset(options_.contentRoot, options_.assetFolder, options_.assetBuild);
  replay["answers"] = result.replayed;
  replay["of"] = recorded;
  replay["round"] = keeper.GetRound();
  replay["round_before"] = roundBefore;
  replay["table_card"] = keeper.getTableCard();
  if (!result.stop.empty()) replay["stop"] = result.stop;
  return replay;
}

void WatchSession::ReloadArt(const std::vector<fs::path>& files) {
  auto* renderer = engine_.renderer();
  if (!renderer) return;
  for (const auto& file : files)
    renderer->ForgetSprite(file.lexically_relative(options_.contentRoot).generic_string());
}

void WatchSession::RedrawCard(bool databases) {
  auto* scene = engine_.scenes().active();
  if (!scene) return;
  // The mission data is dropped before the card sequence starts below, so the redraw does not use
  // the old data.
  if (databases)
    if (auto* loader = scene->FindObjectOfType<ZeltViewGraphics::CardInfoLoader>(true)) loader->missionsDB.reset();
  // The debug panel keeps the engine it was shown: it takes the rebuilt one.
  if (auto* debug = scene->FindObjectOfType<ZeltViewGraphics::KeloDebug>(true); debug && CoreKeeper::instance().HasCore())
    debug->Initialize();
  auto* cards = scene->FindObjectOfType<ZeltViewGraphics::CardManager>();
  if (!cards || !CoreKeeper::instance().HasCore()) return;
  // A death screen in progress keeps its card: drawing again would start it a second time.
  const auto& shown = ZeltViewModel::ViewModel::instance().cardModel();
  if (shown && (shown->IsRebootCard() || shown->IsGameoverCard())) return;
  cards->StartSequence(cards->TakeActionOnNewCardDraw(), "live reload");
}

void WatchSession::Handle(const std::vector<fs::path>& files) {
  const auto began = std::chrono::steady_clock::now();
  // The main thread's time for the check and the reload: the frame it lands in is that late.
  const auto took = [&began] {
    return std::round(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
  };
  ++handled_;
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  entry["files"] = nlohmann::ordered_json::array();
  for (const auto& file : files) entry["files"].push_back(file.lexically_relative(options_.contentRoot).generic_string());
  // Changes made while the content was broken wait with it, and are taken once it is sound.
  unapplied_.insert(files.begin(), files.end());

  std::vector<std::string> problems =
      CheckContent(options_.contentRoot, options_.buildList, options_.registerComponents);
  // A set, so ten changed rule files still cause one rebuild.
  std::set<ContentPart> parts;
  std::vector<fs::path> art;
  for (const auto& file : unapplied_) {
    const ContentPart part = PartOf(options_.contentRoot, file);
    parts.insert(part);
    if (part == ContentPart::Art) art.push_back(file);
  }
  std::vector<std::string> done;
  if (problems.empty()) {
    if (parts.contains(ContentPart::Configuration) || parts.contains(ContentPart::Databases)) {
      try {
        const auto replay = Rebuild();
        entry["replay"] = replay;
        std::string line = "Rules reloaded: replayed to round " + std::to_string(replay["round"].get<int>()) +
                           " of " + std::to_string(replay["round_before"].get<int>());
        if (replay.contains("stop")) line += " (" + replay["stop"].get<std::string>() + ")";
        done.push_back(line);
        RedrawCard(parts.contains(ContentPart::Databases));
      } catch (const std::exception& e) {
        // A failed replay joins the content problems and takes the same way out below, with the
        // changed files kept for the next attempt.
        problems.push_back(std::string("the rules fail while replaying the match: ") + e.what());
      }
    }
  }
  // Returns before unapplied_ is cleared. A picture saved while a rule file is broken is therefore
  // reloaded together with the rules once the content is sound.
  if (!problems.empty()) {
    ShowProblems(problems);
    entry["result"] = "broken";
    entry["problems"] = problems;
    entry["ms"] = took();
    reloads_.push_back(std::move(entry));
    return;
  }
  broken_ = false;
  unapplied_.clear();
  if (parts.contains(ContentPart::Texts)) {
    RunTask(ReadTextsAgain());
    done.push_back("Texts reloaded");
  }
  if (!art.empty()) {
    ReloadArt(art);
    done.push_back(std::to_string(art.size()) + (art.size() == 1 ? " picture" : " pictures") + " reloaded");
  }
  if (parts.contains(ContentPart::Scenes))
    done.push_back("Scene files checked: they take effect when their scene loads next");
  entry["result"] = "applied";
  entry["done"] = done;
  entry["ms"] = took();
  reloads_.push_back(std::move(entry));
  for (const auto& line : done) ZeltUtility::LogInformation("Live reload: " + line);
  // Nothing to announce, but the overlay may still show a problem that this change has just
  // resolved.
  if (done.empty()) {
    overlay_.Hide();
    return;
  }
  overlay_.Show(WatchOverlay::Tone::Notice, "Content reloaded", JoinLines(done, WatchOverlay::kMaxLines));
  noticeLeftMs_ = options_.noticeMs;
}

nlohmann::ordered_json WatchSession::Report() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // Null tells a hidden overlay apart from one with empty text.
  out["overlay"] = overlay_.shown() ? nlohmann::ordered_json(overlay_.text()) : nlohmann::ordered_json(nullptr);
  out["broken"] = broken_;
  out["handled"] = handled_;
  out["answers_recorded"] = record_.answers.size();
  out["reloads"] = reloads_;
  return out;
}

}  // namespace KeloApp
