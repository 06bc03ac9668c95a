// kelo: the game. Without arguments it opens the game in a window (resizable, the portrait
// frame scaled to fit, mouse and touch), starting at the first scene of
// content/scenes/build.json. It also runs one scene for a number of frames, or plays a script:
//
//   kelo
//   kelo --scene demo --frames 60 --screenshot demo.png
//   kelo --script steps.json --report report.json --seed 7 --data-dir /tmp/d --headless
//   kelo --monkey 20000 --seed 3 --data-dir /tmp/d --headless --report monkey.json
//   kelo --watch --content content
//
// The content folder is --content, else the environment variable KELO_CONTENT_DIR, else the
// installed share/kelo/content beside the executable, else the source tree's content folder
// (content_location.h); the chosen folders are handed to the layers below through
// KELO_CONTENT_DIR and KELO_GENERATED_DIR, so scenes, databases and the configuration asset
// all come from one place. --version prints the version; --help the options. --data-dir and
// --config-dir move the save folder and the preferences folder (as KELO_DATA_DIR and
// KELO_CONFIG_DIR do); --lang stores the player's language before the game starts. The
// player's window (no script, no size given) opens where and as large as it was left.
//
// The scenes, prefabs and animators it will load are checked first (content_check.h): a broken
// one exits with 2, naming the file and the place in it, before any window opens.
// A script (script.h) is read and checked before anything runs: a bad one exits with 2 and the
// step's index. Otherwise the exit code is the runner's (script_runner.h): 0 done, 1 a step
// that could not be carried out, 3 a timeout. The report (script_report.h) goes to --report,
// else to the standard output. The monkey (monkey.h) reports the same way, with its own
// section; it exits with 1 when its final answer fails or any error was logged.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "audio/audio_components.h"
#include "content_check.h"
#include "content_location.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_state.h"
#include "localization/translations.h"
#include "pageslider/pageslider_components.h"
#include "persistence/save_system.h"
#include "platform/app.h"
#include "platform/component_registry.h"
#include "platform/font_cache.h"
#include "platform/scene_builder.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "platform/sprite_preload.h"
#include "monkey.h"
#include "round_log.h"
#include "runtime/preferences.h"
#include "script.h"
#include "script_runner.h"
#include "transitions/transitions_components.h"
#include "view/card/dice_roll_controller.h"
#include "view/view_components.h"
#include "watch_replay.h"
#include "watch_scratch.h"
#include "watch_session.h"

namespace {

KeloApp::ContentLocation DefaultContent() {
  return KeloApp::LocateContent(KeloApp::RunningExecutable(), KELO_DEFAULT_CONTENT_DIR,
                                KELO_DEFAULT_GENERATED_DIR);
}

// Scene names by build index from scenes/build.json; empty when the file is absent.
std::vector<std::string> ReadBuildList(const std::filesystem::path& content) {
  const auto file = content / "scenes" / "build.json";
  if (!std::filesystem::exists(file)) return {};
  const auto document = Kelo::Platform::ReadJsonFile(file.string());
  std::vector<std::string> names;
  for (const auto& name : document->at("scenes")) names.push_back(name.get<std::string>());
  return names;
}

// Moves a folder of the application as its environment variable does (runtime/app_folders.h).
void MoveFolder(const char* variable, const std::string& folder) {
  if (folder.empty()) return;
  setenv(variable, std::filesystem::absolute(folder).c_str(), 1);
}

void RegisterGameComponents(Kelo::Platform::ComponentRegistry& registry) {
  ZeltTransitionEngine::RegisterTransitionComponents(registry);
  KeloPageSlider::RegisterPageSliderComponents(registry);
  ZeltAudio::RegisterAudioComponents(registry);
  ZeltViewGraphics::RegisterViewComponents(registry);
}

// The first scene's pictures, decoded from now on beside the rest of the start; none when its
// file cannot be read (the content check reports that).
std::vector<std::string> FirstScenePictures(const std::filesystem::path& content,
                                            const std::string& scene) {
  try {
    const auto document =
        Kelo::Platform::ReadJsonFile((content / "scenes" / (scene + ".json")).string());
    return Kelo::Platform::SpritePrefetch::SceneSprites(*document);
  } catch (const std::exception&) {
    return {};
  }
}

bool WriteReport(const nlohmann::ordered_json& report, const std::string& file) {
  if (file.empty()) {
    std::cout << report.dump(2) << "\n";
    return true;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << report.dump(2) << "\n";
  if (!out) std::cerr << "kelo: cannot write the report " << file << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Kelo: the game in a window, a scene of it, or a scripted player"};
  cli.set_version_flag("--version", std::string("kelo ") + KELO_VERSION);
  std::string scene;
  int frames = 0;
  std::string screenshot;
  const KeloApp::ContentLocation location = DefaultContent();
  std::string content = location.content.string();
  bool headless = false;
  bool noAudio = false;
  int width = 0, height = 0;
  std::string scriptFile, reportFile, dataDir, configDir, lang;
  std::optional<std::uint64_t> seed;
  bool touch = false;
  long monkey = 0;
  std::string roundLog;
  bool watch = false;
  cli.add_option("--scene", scene, "Scene to run (content/scenes/NAME.json)")
      ->check([](const std::string& name) {
        return Kelo::Platform::SceneManager::IsPlainName(name)
                   ? std::string()
                   : "a scene name has only letters, digits, '_' and '-'";
      });
  cli.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::PositiveNumber);
  cli.add_option("--screenshot", screenshot,
                 "After the frames, write the screen to this PNG (runs headless)");
  cli.add_option("--content", content, "Content folder")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  cli.add_flag("--headless", headless, "Draw offscreen with a fixed frame step");
  cli.add_flag("--no-audio", noAudio, "Do not open the audio device");
  cli.add_option("--width", width, "Window or offscreen width in pixels")
      ->check(CLI::PositiveNumber);
  cli.add_option("--height", height, "Window or offscreen height in pixels")
      ->check(CLI::PositiveNumber);
  cli.add_option("--script", scriptFile, "Play the steps of this JSON file")
      ->check(CLI::ExistingFile);
  cli.add_option("--report", reportFile, "Write the script's report to this file");
  cli.add_option("--seed", seed, "Seed of the game's random generators and the player's choices");
  cli.add_option("--data-dir", dataDir, "The folder of the save files");
  cli.add_option("--config-dir", configDir, "The folder of the preferences");
  cli.add_option("--lang", lang, "Store this language as the player's choice before starting")
      ->check(CLI::IsMember({"it", "en", "es"}));
  cli.add_flag("--touch", touch, "The script presses with a finger instead of the mouse");
  cli.add_option("--monkey", monkey,
                 "Play this many random events (seeded by --seed), then one answer; report as a "
                 "script does")
      ->check(CLI::PositiveNumber)
      ->excludes("--script");
  cli.add_option("--round-log", roundLog,
                 "Append each round the game reaches to this file as it happens (for kill tests)");
  cli.add_flag("--watch", watch,
               "Take the content folder's changes while the game runs (check, show problems, reload "
               "texts and art, rebuild the rules and replay the match); plays on a scratch data "
               "folder unless --data-dir is given");
  CLI11_PARSE(cli, argc, argv);

  std::vector<KeloApp::Step> steps;
  if (!scriptFile.empty()) {
    try {
      steps = KeloApp::ReadScript(scriptFile);
    } catch (const KeloApp::ScriptError& e) {
      std::cerr << "kelo: " << scriptFile << ": " << e.what() << "\n";
      return 2;
    }
  }

  try {
    // Declared before the app, so removed after its last save.
    std::optional<KeloApp::ScratchFolder> scratch;
    std::filesystem::path generated = location.generated;
    if (watch) {
      scratch.emplace();
      if (dataDir.empty()) dataDir = (scratch->path() / "data").string();
      if (configDir.empty()) configDir = (scratch->path() / "config").string();
      generated = scratch->path() / "asset";
      if (!seed) seed = std::random_device{}();
    }
    MoveFolder("KELO_CONTENT_DIR", content);
    MoveFolder("KELO_GENERATED_DIR", generated.string());
    MoveFolder("KELO_DATA_DIR", dataDir);
    MoveFolder("KELO_CONFIG_DIR", configDir);
    if (!lang.empty()) {
      auto& preferences = ZeltUtility::Preferences::Shared();
      preferences.SetString(ZeltLocalization::Translations::kLanguagePreferenceKey, lang);
      preferences.Save();
    }
    // A script plays the same run every time: seeded with 0 unless told otherwise.
    if (seed || !steps.empty() || monkey > 0) {
      ZeltCardKeloGame::KeloGameRule::Rand().Seed(seed.value_or(0));
      ZeltCardKeloGame::KeloGameState::Rand().Seed(seed.value_or(0) + 1);
      ZeltViewGraphics::DiceRollController::SetSeed(
          static_cast<std::uint32_t>(seed.value_or(0) + 2));
    }
    // The watched game starts from the documents as they are, not from the build's asset.
    const KeloApp::GeneratorStates assetBuild = KeloApp::GeneratorStates::Now();
    if (watch) {
      try {
        KeloApp::PrepareWatchedAsset(content, generated, assetBuild);
      } catch (const std::exception& e) {
        std::cerr << "kelo: " << e.what() << "\n";
        return 2;
      }
      std::cerr << "kelo: watching " << content << " (seed " << *seed << ", saves in " << dataDir << ")\n";
    }

    Kelo::Platform::AppOptions options;
    options.contentRoot = content;
    options.buildList = ReadBuildList(options.contentRoot);
    options.headless = headless || !screenshot.empty();
    options.audio = !noAudio;
    options.width = width;
    options.height = height;
    // The player's window opens where it was left; scripted and sized runs always alike.
    options.rememberWindow = !options.headless && scriptFile.empty() && width == 0 && height == 0;
    if (scene.empty() && options.buildList.empty()) {
      std::cerr << "kelo: no --scene given and no scenes/build.json in " << content << "\n";
      return 2;
    }
    // The first frame's pictures and the system's fonts load on threads of their own while the
    // content is checked and SDL starts, so the first frame does not wait for each in turn.
    const std::string firstScene = !scene.empty() ? scene : options.buildList.front();
    Kelo::Platform::SpritePrefetch pictures(
        options.contentRoot,
        Kelo::Platform::SceneManager::IsPlainName(firstScene)
            ? FirstScenePictures(options.contentRoot, firstScene)
            : std::vector<std::string>{});
    std::jthread fonts([] { Kelo::Platform::FontCache::LoadSystemFonts(); });
    // Broken scene content stops the game here, before a window opens, with every file named.
    const auto problems = KeloApp::CheckSceneContent(
        options.contentRoot, scene.empty() ? options.buildList : std::vector<std::string>{scene},
        RegisterGameComponents);
    if (!problems.empty()) {
      for (const auto& problem : problems) std::cerr << "kelo: " << problem << "\n";
      return 2;
    }
    Kelo::Platform::App app(options);
    RegisterGameComponents(app.engine().registry());
    std::optional<KeloApp::RoundLog> rounds;
    if (!roundLog.empty()) rounds.emplace(app.engine(), roundLog);
    std::optional<KeloApp::WatchSession> watching;
    if (watch)
      watching.emplace(app.engine(), KeloApp::WatchOptions{.contentRoot = options.contentRoot,
                                                           .buildList = options.buildList,
                                                           .registerComponents = RegisterGameComponents,
                                                           .assetFolder = generated,
                                                           .assetBuild = assetBuild});
    // A save still on its way to the disk when the window closes is finished first.
    app.SetClosingWork([] { return ZeltUtility::SaveSystem::Shared().WritesInProgress() > 0; });
    if (scene.empty())
      app.engine().scenes().Load(0);
    else
      app.engine().scenes().Load(scene);
    pictures.AdoptInto(app.renderer());

    if (monkey > 0) {
      KeloApp::ScriptRunner runner(app, {touch, seed.value_or(0)});
      KeloApp::Monkey player(app, runner, seed.value_or(0));
      const KeloApp::MonkeyOutcome outcome = player.Run(monkey);
      app.FinishBeforeClose();
      auto report = runner.Report().ToJson();
      report["monkey"] = outcome.summary;
      int code = outcome.exitCode;
      if (code != 0) {
        report["result"] = "failed";
        report["failure"] = outcome.message;
        std::cerr << "kelo: the monkey: " << outcome.message << "\n";
      } else if (!report["errors"].empty()) {
        code = 1;
        report["result"] = "failed";
        std::cerr << "kelo: the monkey: errors were logged\n";
      }
      const bool written = WriteReport(report, reportFile);
      return code != 0 ? code : written ? 0 : 1;
    }
    if (!scriptFile.empty()) {
      KeloApp::ScriptRunner runner(app, {touch, seed.value_or(0)});
      const KeloApp::RunOutcome outcome = runner.Run(steps);
      app.FinishBeforeClose();
      if (outcome.exitCode != 0) std::cerr << "kelo: " << outcome.message << "\n";
      const bool written = WriteReport(runner.Report().ToJson(), reportFile);
      return outcome.exitCode != 0 ? outcome.exitCode : written ? 0 : 1;
    }
    if (frames > 0 || !screenshot.empty())
      app.RunFrames(frames > 0 ? frames : 1);
    else
      app.Run();
    if (!screenshot.empty() && !app.SaveScreenshot(screenshot)) return 1;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "kelo: " << e.what() << "\n";
    return 1;
  }
}
