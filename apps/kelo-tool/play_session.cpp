#include "play_session.h"

#include <memory>
#include <random>
#include <stdexcept>

#include "controller/core_keeper.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_state.h"
#include "localization/translations.h"
#include "persistence/async_json_file_reader.h"
#include "persistence/game_core.h"
#include "persistence/save_system.h"
#include "play_input.h"
#include "play_screen.h"
#include "runtime/app_folders.h"
#include "runtime/asset_catalogue.h"
#include "runtime/device_id.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"
#include "terminal_style.h"

namespace KeloTool {

namespace {

using ZeltLocalization::Translations;
using ZeltUtility::AssetCatalogue;
using ZeltViewModel::CardModel;

constexpr const char* kConfigurationLabel = "KeloConfig";
constexpr char kQuit = 'x';
constexpr char kLanguage = 'l';
constexpr char kRoll = 'r';
constexpr const char* kSaveFailed =
    "The game could not be saved in {0}: {1}. Play on: it tries again after your next answer.";
// The prompts: translation key and the English text where the table lacks it.
struct Prompt {
  const char* key;
  const char* fallback;
};
constexpr Prompt kCardPrompt{"play.prompt.card", "Answer (1-4 or q w s a), l language, x quit"};
constexpr Prompt kDicePrompt{"play.prompt.dice", "Roll the die (r, Enter or 1-4), l language, x quit"};
constexpr Prompt kPanelPrompt{"play.prompt.panel", "Go on (Enter or 1-4), l language, x quit"};

// Keeps information and warnings off the game's screen (the console) for its life, unless the
// player asked for them.
class QuietConsole {
 public:
  explicit QuietConsole(bool verbose) : quiet_(!verbose) {
    if (quiet_) ZeltUtility::SetConsoleLevel(ZeltUtility::LogLevel::Error);
  }
  ~QuietConsole() {
    if (quiet_) ZeltUtility::SetConsoleLevel(ZeltUtility::LogLevel::Information);
  }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

 private:
  bool quiet_;
};

// Makes the session's catalogue the one the game's asset reads use, for the session's life.
class CatalogueScope {
 public:
  explicit CatalogueScope(std::shared_ptr<const AssetCatalogue> catalogue)
      : previous_(ZeltUtility::AsyncJsonFileReader::Catalogue()) {
    ZeltUtility::AsyncJsonFileReader::SetCatalogue(std::move(catalogue));
  }
  ~CatalogueScope() { ZeltUtility::AsyncJsonFileReader::SetCatalogue(previous_); }
  CatalogueScope(const CatalogueScope&) = delete;
  CatalogueScope& operator=(const CatalogueScope&) = delete;

 private:
  std::shared_ptr<const AssetCatalogue> previous_;
};

std::filesystem::path PrivateFolder(const std::filesystem::path& folder) {
  ZeltUtility::CreatePrivateFolders(folder);
  return folder;
}

ZeltUtility::SaveSystemSettings SaveSettings(const PlayOptions& options) {
  ZeltUtility::SaveSystemSettings settings;
  std::error_code error;
  if (options.dataDir && std::filesystem::exists(*options.dataDir, error) &&
      !std::filesystem::is_directory(*options.dataDir, error))
    throw ZeltUtility::SaveFolderError("The save folder \"" + options.dataDir->string() + "\" is not a folder");
  if (options.dataDir) settings.dataFolder = PrivateFolder(*options.dataDir);
  if (options.deviceId) {
    settings.deviceId = options.deviceId;
  } else if (options.dataDir) {
    // The data folder stands for the application data folder, fallback identifier included.
    auto sources = ZeltUtility::SystemDeviceIdentitySources();
    sources.fallbackFolder = settings.dataFolder;
    settings.deviceId = ZeltUtility::DeviceUniqueIdentifier(sources);
  }
  return settings;
}

std::filesystem::path PreferencesFile(const PlayOptions& options) {
  if (options.configDir)
    return PrivateFolder(*options.configDir) / ZeltUtility::Preferences::kFileName;
  return ZeltUtility::Preferences::DefaultFile();
}

class PlaySession {
 public:
  PlaySession(const PlayOptions& options, std::istream& in, std::ostream& out)
      : options_(options),
        quiet_(options.verbose),
        out_(out),
        style_(options.colour),
        input_(options.answers ? PlayInput::Script(*options.answers) : PlayInput(in, options.typing)),
        catalogue_(std::make_shared<AssetCatalogue>(
            options.contentRoots.empty() ? AssetCatalogue::DefaultRoots() : options.contentRoots)),
        catalogueScope_(catalogue_),
        scheduler_(ZeltUtility::Scheduler::TryCurrent() ? *ZeltUtility::Scheduler::TryCurrent()
                                                        : ownScheduler_.emplace()),
        saves_(SaveSettings(options)),
        preferences_(PreferencesFile(options)),
        translations_(preferences_, *catalogue_),
        keeper_(saves_),
        services_{scheduler_, keeper_, translations_} {}

  int Run() {
    Start();
    while (PlayTableCard()) {
    }
    Say(Text("play.quit", "Quit."));
    return 0;
  }

 private:
  void Start() {
    if (catalogue_->LocationsForLabel(kConfigurationLabel).empty()) {
      std::string roots;
      for (const auto& root : catalogue_->Roots())
        roots += (roots.empty() ? "" : ", ") + root.string();
      throw std::runtime_error(
          std::string("no configuration asset \"") + kConfigurationLabel + "\" under " + roots +
          ": build the project, which exports it into its generated-assets folder, or name "
          "the folders with --content");
    }
    if (options_.seed) {
      ZeltCardKeloGame::KeloGameRule::Rand().Seed(*options_.seed);
      ZeltCardKeloGame::KeloGameState::Rand().Seed(*options_.seed + 1);
      dice_.seed(*options_.seed + 2);
    } else {
      dice_.seed(std::random_device{}());
    }

    const auto stateFile = saves_.GetFilePath();
    core_ = std::make_shared<ZeltUtility::GameCore>(saves_);
    services_.Await(core_->InitGameCore());
    keeper_.SetCoreAttributes(*core_);

    // The run's language is set in memory only; the player's stored choice stays as it was.
    if (options_.lang) preferences_.SetString(Translations::kLanguagePreferenceKey, *options_.lang);
    services_.Await(translations_.LoadLocalizationDataViaLocalFile());

    // From what was read: save files that could not be read start a new match.
    Say((core_->ResumedSavedState() ? Text("play.resuming", "Resuming the saved match.")
                                    : Text("play.new_match", "A new match.")) +
        " " + EndSentence(Text("play.language", "Language: {0}", {translations_.CURRENT_LANGUAGE()})) + " " +
        Text("play.saves", "Saves: {0}", {stateFile.parent_path().string()}));
    ShowSaveFailure();  // the merge of a past history saves at once
  }

  // Plays the card on the table up to its answer; false when the player quits.
  bool PlayTableCard() {
    CardModel model = LoadCardModel(services_);
    if (model.IsRebootCard()) return PlayReboot(model);
    if (model.IsGameoverCard()) return PlayGameover(model);
    return PlayCard(model);
  }

  bool PlayCard(const CardModel& model) {
    DrawCard(out_, style_, services_, ReadCardView(services_, model));
    const bool dice = model.IsDiceCard();
    for (;;) {
      auto key = ReadKey(dice ? kDicePrompt : kCardPrompt);
      if (!key || *key == kQuit) return false;
      if (*key == kLanguage) {
        SwitchLanguage();
        return true;  // the same card again, in the new language
      }
      const int position = PositionOfKey(*key);
      if (dice) {
        if (position < 0 && *key != kRoll && *key != PlayInput::kEnter) {
          RefuseKey(*key);
          continue;
        }
        // The die: positions 0 to 5 show the numbers 1 to 6.
        const int drawn = std::uniform_int_distribution<int>(0, 5)(dice_);
        std::string shown = Text("play.die_shows", "The die shows {0}", {std::to_string(drawn + 1)});
        if (drawn < static_cast<int>(model.answers.size())) shown += ": " + model.answers[drawn];
        Say(EndSentence(shown));
        Answer(model.GetAnswerValue(drawn));
        return true;
      }
      if (position < 0) {
        RefuseKey(*key);
      } else if (position >= static_cast<int>(model.answerValues.size())) {
        Say(Text("play.no_answer", "No answer at that corner."));
      } else if (model.IsResponseBlocked(position)) {
        Say(Text("play.answer_blocked", "That answer is blocked."));
      } else {
        Say(Text("play.you_answer", "You answer: {0}", {model.answers[position]}));
        Answer(model.GetAnswerValue(position));
        return true;
      }
    }
  }

  bool PlayReboot(const CardModel& model) {
    const PanelView panel = ReadRebootPanel(services_, model);
    DrawPanel(out_, style_, services_, panel);
    // As the reboot panel does: the card is answered as soon as its summary is shown.
    Answer("0");
    return WaitToGoOn(panel);
  }

  bool PlayGameover(const CardModel& model) {
    // The match's save goes; its past history stays for the matches to come.
    services_.Await(saves_.DeleteGameState(true));
    ShowSaveFailure();
    const PanelView panel = ReadGameoverPanel(services_, model);
    DrawPanel(out_, style_, services_, panel);
    if (!WaitToGoOn(panel)) return false;
    Answer("0");
    // The answer began a new match, saved with the past history carried on (the match just
    // counted in it). That state supersedes the past file, which the next start-up would
    // otherwise merge over it; the file goes only once the state is on disk.
    services_.Await(saves_.SaveGameState(keeper_.GetGameState(), false, true));
    ShowSaveFailure();
    Say(Text("play.new_match_begins", "A new match begins."));
    return true;
  }

  // Waits on a panel for a key to go on; draws the panel again after a change of language.
  bool WaitToGoOn(const PanelView& panel) {
    for (;;) {
      auto key = ReadKey(kPanelPrompt);
      if (!key || *key == kQuit) return false;
      if (*key == kLanguage) {
        SwitchLanguage();
        DrawPanel(out_, style_, services_, panel);
      } else if (*key == PlayInput::kEnter || *key == kRoll || PositionOfKey(*key) >= 0) {
        return true;
      } else {
        RefuseKey(*key);
      }
    }
  }

  // Plays a response through the facade, which saves before it returns.
  void Answer(const std::string& responseId) {
    services_.Await(keeper_.SetResponse(responseId));
    ShowSaveFailure();
  }

  // The notice of a save that did not reach the disk; the game goes on and saves again after
  // the next answer.
  void ShowSaveFailure() {
    const auto& failure = keeper_.LastSaveError();
    if (!failure) return;
    Say(style_(Text("save_failed", kSaveFailed, {failure->folder.string(), failure->reason}), Paint::Red));
  }

  void RefuseKey(char key) {
    if (key == PlayInput::kSeveral) {
      Say(Text("play.one_key", "One key at a time, please: \"{0}\" was not played.", {input_.Rejected()}));
    } else {
      Say(Text("play.unknown_key", "Unknown key \"{0}\".", {KeyName(key)}));
    }
  }

  std::string KeyName(char key) {
    return key == PlayInput::kEnter ? Text("play.enter", "(Enter)") : std::string(1, key);
  }

  std::string Text(const std::string& key, const std::string& fallback, const std::vector<std::string>& args = {}) {
    return ScreenText(services_, key, fallback, args);
  }

  void SwitchLanguage() {
    const auto& languages = Translations::LANGUAGES;
    std::size_t next = 0;
    for (std::size_t i = 0; i < languages.size(); ++i)
      if (languages[i] == translations_.CURRENT_LANGUAGE()) next = (i + 1) % languages.size();
    services_.Await(translations_.SaveLanguage(std::string(languages[next])));
    translations_.OnLanguageChanged().Raise();
    Say(Text("play.language", "Language: {0}", {translations_.CURRENT_LANGUAGE()}));
  }

  std::optional<char> ReadKey(const Prompt& prompt) {
    std::string text = Text(prompt.key, prompt.fallback);
    // Typed a line at a time, a key acts only after Enter, and only one key a line is taken.
    if (input_.ByLine()) text += " (" + Text("play.prompt.line", "one key, then Enter") + ")";
    out_ << style_(text + ": ", Paint::Bold) << std::flush;
    auto key = input_.Next();
    if (!key) {
      out_ << "\n";
      Say(options_.answers ? Text("play.end_of_script", "End of the scripted answers.")
                           : Text("play.end_of_input", "End of input."));
    } else if (options_.echoKeys) {
      out_ << (*key == PlayInput::kSeveral ? input_.Rejected() : KeyName(*key)) << "\n";
    }
    return key;
  }

  void Say(const std::string& text) { out_ << text << "\n"; }

  const PlayOptions& options_;
  QuietConsole quiet_;
  std::ostream& out_;
  TerminalStyle style_;
  PlayInput input_;
  std::shared_ptr<const AssetCatalogue> catalogue_;
  CatalogueScope catalogueScope_;
  std::optional<ZeltUtility::Scheduler> ownScheduler_;
  ZeltUtility::Scheduler& scheduler_;
  ZeltUtility::SaveSystem saves_;
  ZeltUtility::Preferences preferences_;
  Translations translations_;
  ZeltController::CoreKeeper keeper_;
  PlayServices services_;
  std::shared_ptr<ZeltUtility::GameCore> core_;
  std::mt19937_64 dice_;
};

}  // namespace

int RunPlaySession(const PlayOptions& options, std::istream& in, std::ostream& out) {
  PlaySession session(options, in, out);
  return session.Run();
}

}  // namespace KeloTool
