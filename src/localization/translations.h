// Translations: the player-visible texts of the game, one flat table from key to text per
// language, and the choice of language.
//
// Language choice. The player's pick is the preference "kelo_lang"; until there is one, the
// device's language is used when it is one of LANGUAGES, else "en" (GetDeviceLanguage). The
// choice is made each time a table is loaded. A stored code outside LANGUAGES is used as it
// stands and simply has no table.
//
// Tables. The table of a language is the text asset whose catalogue address is the language
// code ("it", "en", "es"), one JSON object whose members are keys and whose values are texts,
// all of them strings. Keys are case-sensitive. A table is read (on the scheduler's worker)
// only when a look-up first needs one, or when the language is saved; after a successful load
// look-ups answer from memory, and a key absent from the table yields empty text without any
// new read. Callers supply their own fallback for empty text.
//
// A table that cannot be had never stops the game. A missing one is logged as
// "File not found: <code>", an unreadable one as "Failed to load asset: <code>, <reason>", a
// damaged one (not a JSON object of strings) as "Translation table \"<code>\" is damaged:
// <reason>"; the table is then empty, look-ups yield empty text, and the next look-up tries
// the load again.
//
// Loads in flight. Look-ups that find no table while a load is running wait for that load
// rather than starting their own, so a screen full of texts reads its table once. When loads
// overlap (the language saved while the lazy load still runs), the one started last decides
// the table, and every waiting look-up answers from it.
//
// Language change. SaveLanguage stores the pick and loads its table but announces nothing:
// whoever switches the language raises OnLanguageChanged() once the load has finished, and
// every listener then reads its texts again. Listeners keep the returned subscription; when it
// goes, so does the registration (see language_changed_event.h).
//
// Ownership and lifetime: the preferences and the catalogue are borrowed and must outlive this
// object, which must itself outlive every task it returns and every load it starts (in the
// game: Shared(), which lives for the whole process). A load runs on the scheduler current when
// it starts; that scheduler must run until the load ends, or later look-ups keep waiting for
// it. Not copyable or movable.
//
// Thread: main thread only, with a current Scheduler on that thread (see runtime/scheduler.h);
// only the file read and its parsing run on the worker.
#pragma once

#include <array>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localization/language_changed_event.h"
#include "runtime/asset_catalogue.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"
#include "runtime/task.h"

namespace ZeltLocalization {

class Translations {
 public:
  using Table = std::unordered_map<std::string, std::string>;

  // The supported language codes, in this order.
  static constexpr std::array<std::string_view, 3> LANGUAGES{"it", "en", "es"};
  // The language reported before any table has been chosen.
  static constexpr std::string_view kInitialLanguage = "it";
  static constexpr const char* kLanguagePreferenceKey = "kelo_lang";

  // Reads nothing yet. Expects: `preferences` and `catalogue` outlive this object.
  Translations(ZeltUtility::Preferences& preferences, const ZeltUtility::AssetCatalogue& catalogue);
  // Destroys the loads still in flight. Expects: no task returned by this object is still
  // waiting.
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  // The process's translations, over Preferences::Shared() and a catalogue of the default
  // asset roots, created on first use. A damaged asset index is logged as an error and leaves
  // a catalogue without assets, so every table is then missing. Main thread.
  static Translations& Shared();

  // The text of `key` in the current table, or empty when the table has no such key (or no
  // table could be loaded). Loads the table first when none is loaded. The task must be
  // awaited or started on the main thread; with a table already loaded it finishes without
  // suspending. Throws std::logic_error (from the await) when a load is needed and the thread
  // has no current scheduler.
  ZeltUtility::Task<std::string> GetTranslation(std::string key);

  // Stores `lang` as the preference "kelo_lang", writes the preferences file, then reloads the
  // table (LoadLocalizationDataViaLocalFile). A preferences file that cannot be written is
  // logged as a warning; the language still changes for this run. Does not raise
  // OnLanguageChanged.
  ZeltUtility::Task<void> SaveLanguage(std::string lang);

  // Chooses the language now (preference, else device language), makes it CURRENT_LANGUAGE,
  // and reads its table; finishes when no load is in flight any more. Always reads afresh,
  // even when the table of that language is loaded.
  ZeltUtility::Task<void> LoadLocalizationDataViaLocalFile();

  // The device's language from the process locale: the first non-empty one of LC_ALL,
  // LC_MESSAGES and LANG decides; its language part (before "_", "." or "@") is returned when
  // it is one of LANGUAGES, else "en" (so "C", "POSIX", unset and unsupported locales give
  // "en"). Thread: any, while nothing modifies the environment.
  static std::string GetDeviceLanguage();

  // "it" until the first load begins; then the code of the language most recently chosen.
  const std::string& CURRENT_LANGUAGE() const noexcept { return currentLanguage_; }
  // The current table; empty until a load has succeeded, and after a failed one.
  const Table& LOCALIZATION() const noexcept { return localization_; }
  // Whether the current table came from a successful load (an empty table may be loaded).
  bool IsTableLoaded() const noexcept { return tableLoaded_; }

  LanguageChangedEvent& OnLanguageChanged() noexcept { return onLanguageChanged_; }

 private:
  // Suspends the awaiting coroutine until no load is in flight. Lives in the waiting frame, so
  // a waiting task that is destroyed withdraws itself. Not copyable or movable.
  class SettledAwaiter {
   public:
    explicit SettledAwaiter(Translations& owner) noexcept : owner_(owner) {}
    SettledAwaiter(const SettledAwaiter&) = delete;
    SettledAwaiter& operator=(const SettledAwaiter&) = delete;
    ~SettledAwaiter();
    bool await_ready() const noexcept { return owner_.loadsInFlight_ == 0; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

   private:
    friend class Translations;
    Translations& owner_;
    std::coroutine_handle<> handle_;
    std::uint64_t ticket_ = 0;
    bool queued_ = false;
  };

  SettledAwaiter LoadsSettled() noexcept { return SettledAwaiter(*this); }
  void StartLoad();
  ZeltUtility::Task<void> LoadTable(ZeltUtility::Scheduler* scheduler, std::string code,
                                    std::uint64_t generation);
  void ResumeSettledWaiters();

  ZeltUtility::Preferences& preferences_;
  const ZeltUtility::AssetCatalogue& catalogue_;
  std::string currentLanguage_{kInitialLanguage};
  Table localization_;
  bool tableLoaded_ = false;
  LanguageChangedEvent onLanguageChanged_;

  std::vector<ZeltUtility::Task<void>> loads_;  // owned loads; finished ones are pruned
  std::size_t loadsInFlight_ = 0;
  std::uint64_t lastGeneration_ = 0;  // of the load started last: only its result is kept
  std::uint64_t nextTicket_ = 1;
  std::map<std::uint64_t, SettledAwaiter*> settledWaiters_;  // by ticket: arrival order
};

}  // namespace ZeltLocalization
