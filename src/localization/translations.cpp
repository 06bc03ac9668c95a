#include "localization/translations.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "reflect/json_depth.h"
#include "runtime/log.h"
#include "runtime/run_on_worker.h"

namespace ZeltLocalization {

namespace {

using ZeltUtility::AssetCatalogue;
using ZeltUtility::Task;

struct LoadOutcome {
  bool succeeded = false;
  Translations::Table table;
  std::string error;  // the message to log when !succeeded
};

LoadOutcome Failure(std::string error) {
  LoadOutcome outcome;
  outcome.error = std::move(error);
  return outcome;
}

// Runs on the worker: reads the table of `code` and parses it. Touches nothing but the
// catalogue, which is immutable and safe to read from any thread.
LoadOutcome ReadTable(const AssetCatalogue& catalogue, const std::string& code) {
  ZeltUtility::AssetLoad load = catalogue.LoadTextAssetByAddress(code);
  if (!load.Succeeded()) return Failure("Failed to load asset: " + code + ", " + load.Error());
  const ZeltUtility::TextAsset* asset = load.First();
  if (asset == nullptr) return Failure("File not found: " + code);

  const std::string file = asset->location.File().string();
  // One line that says which table, what is wrong and which file to mend.
  const auto damaged = [&](const std::string& problem) {
    return Failure("Translation table \"" + code + "\" is damaged: " + problem + " (" + file + ")");
  };
  // JSON text holds no NUL byte; the parser would take one for the end and keep what precedes it.
  if (const auto nul = asset->text.find('\0'); nul != std::string::npos)
    return damaged("a NUL byte at offset " + std::to_string(nul));
  if (auto problem = ZeltUtility::JsonDepthProblem(asset->text); !problem.empty()) return damaged(problem);
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(asset->text);
  } catch (const nlohmann::json::exception& error) {
    return damaged(error.what());
  }
  load.Release();  // the text is parsed; nothing refers to it any more
  if (!document.is_object()) return damaged("it is not a JSON object");

  LoadOutcome outcome;
  outcome.table.reserve(document.size());
  for (auto& [key, value] : document.items()) {
    if (!value.is_string()) {
      return damaged("the value of \"" + key + "\" is not a text");
    }
    outcome.table.insert_or_assign(key, std::move(value.get_ref<std::string&>()));
  }
  outcome.succeeded = true;
  return outcome;
}

}  // namespace

// ----- SettledAwaiter -----

Translations::SettledAwaiter::~SettledAwaiter() {
  if (queued_) owner_.settledWaiters_.erase(ticket_);
}

void Translations::SettledAwaiter::await_suspend(std::coroutine_handle<> handle) {
  handle_ = handle;
  ticket_ = owner_.nextTicket_++;
  owner_.settledWaiters_.emplace(ticket_, this);
  queued_ = true;
}

// ----- Translations -----

Translations::Translations(ZeltUtility::Preferences& preferences, const AssetCatalogue& catalogue)
    : preferences_(preferences), catalogue_(catalogue) {}

Translations::~Translations() = default;

Translations& Translations::Shared() {
  struct Holder {
    std::unique_ptr<AssetCatalogue> catalogue;
    std::unique_ptr<Translations> translations;
    Holder() {
      try {
        catalogue = std::make_unique<AssetCatalogue>(AssetCatalogue::DefaultRoots());
      } catch (const std::exception& error) {
        ZeltUtility::LogError(std::string("Translations have no assets: ") + error.what());
        catalogue = std::make_unique<AssetCatalogue>(std::vector<std::filesystem::path>{});
      }
      translations = std::make_unique<Translations>(ZeltUtility::Preferences::Shared(), *catalogue);
    }
  };
  static Holder holder;
  return *holder.translations;
}

Task<std::string> Translations::GetTranslation(std::string key) {
  if (!tableLoaded_) {
    if (loadsInFlight_ == 0) StartLoad();
    co_await LoadsSettled();
  }
  const auto found = localization_.find(key);
  co_return found == localization_.end() ? std::string() : found->second;
}

Task<void> Translations::SaveLanguage(std::string lang) {
  preferences_.SetString(kLanguagePreferenceKey, lang);
  try {
    preferences_.Save();
  } catch (const std::exception& error) {
    ZeltUtility::LogWarning(std::string("Cannot save the language preference: ") + error.what());
  }
  co_await LoadLocalizationDataViaLocalFile();
}

Task<void> Translations::LoadLocalizationDataViaLocalFile() {
  StartLoad();
  co_await LoadsSettled();
}

std::string Translations::GetDeviceLanguage() {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  // language[_territory][.codeset][@modifier]
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  if (language.size() == 2 &&
      std::find(LANGUAGES.begin(), LANGUAGES.end(), language) != LANGUAGES.end()) {
    return std::string(language);
  }
  return "en";
}

void Translations::StartLoad() {
  ZeltUtility::Scheduler& scheduler = ZeltUtility::Scheduler::Current();
  std::string code = preferences_.GetString(kLanguagePreferenceKey, GetDeviceLanguage());
  currentLanguage_ = code;

  // A finished load sits at its final suspension; destroying it here is safe. The load that
  // may be running this very call (resuming waiters) is not finished, so it is kept.
  std::erase_if(loads_, [](const Task<void>& load) { return load.IsDone(); });
  const std::uint64_t generation = ++lastGeneration_;
  Task<void> load = LoadTable(&scheduler, std::move(code), generation);
  ++loadsInFlight_;
  loads_.push_back(std::move(load));
  loads_.back().Start();
}

Task<void> Translations::LoadTable(ZeltUtility::Scheduler* scheduler, std::string code,
                                   std::uint64_t generation) {
  const AssetCatalogue* catalogue = &catalogue_;
  const std::string* codeInFrame = &code;
  auto job = [catalogue, codeInFrame] { return ReadTable(*catalogue, *codeInFrame); };
  LoadOutcome outcome;
  try {
    outcome = co_await ZeltUtility::RunOnWorker(*scheduler, job);
  } catch (const std::exception& error) {
    outcome = Failure("Failed to load asset: " + code + ", " + error.what());
  }

  if (generation == lastGeneration_) {
    if (outcome.succeeded) {
      localization_ = std::move(outcome.table);
      tableLoaded_ = true;
    } else {
      localization_.clear();
      tableLoaded_ = false;
    }
  }
  if (!outcome.succeeded) ZeltUtility::LogError(outcome.error);

  if (--loadsInFlight_ == 0) ResumeSettledWaiters();
}

void Translations::ResumeSettledWaiters() {
  // Only those waiting before now: a resumed look-up that starts another load and waits again
  // belongs to the next settling.
  const std::uint64_t limit = nextTicket_;
  while (!settledWaiters_.empty() && settledWaiters_.begin()->first < limit) {
    SettledAwaiter* waiter = settledWaiters_.begin()->second;
    settledWaiters_.erase(settledWaiters_.begin());
    waiter->queued_ = false;
    waiter->handle_.resume();
  }
}

}  // namespace ZeltLocalization
