#include "localization/translations.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/log.h"
#include "runtime/test_support.h"

namespace ZeltLocalization {
namespace {

using ZeltUtility::AssetCatalogue;
using ZeltUtility::LogCapture;
using ZeltUtility::LogLevel;
using ZeltUtility::Preferences;
using ZeltUtility::Scheduler;
using ZeltUtility::Task;
using ZeltUtility::testing::ReadText;
using ZeltUtility::testing::ScopedEnvironment;
using ZeltUtility::testing::TempFolder;
using ZeltUtility::testing::WriteText;

constexpr const char* kIndexAllLanguages =
    R"({"addresses": {"it": "i18n/it.json", "en": "i18n/en.json", "es": "i18n/es.json"}})";

// One content folder with an asset index and tables, one preferences folder, and the
// translations over them. The locale starts as Italian with no preference stored.
class TranslationsTest : public ::testing::Test {
 protected:
  TranslationsTest() {
    environment.Set("KELO_CONFIG_DIR", config.Path().string())
        .Set("LC_ALL", std::nullopt)
        .Set("LC_MESSAGES", std::nullopt)
        .Set("LANG", "it_IT.UTF-8");
    WriteText(content / "assets.json", kIndexAllLanguages);
  }

  void WriteTable(const std::string& code, const std::string& json) {
    WriteText(content / ("i18n/" + code + ".json"), json);
  }
  void WriteAllTables() {
    WriteTable("it", R"({"hello": "ciao", "bye": "addio"})");
    WriteTable("en", R"({"hello": "hello", "bye": "goodbye"})");
    WriteTable("es", R"({"hello": "hola", "bye": "adiós"})");
  }

  // Built on demand, so that a test can set the environment and the files up first.
  Translations& Make() {
    preferences = std::make_unique<Preferences>(Preferences::DefaultFile());
    catalogue = std::make_unique<AssetCatalogue>(std::vector{content.Path()});
    translations = std::make_unique<Translations>(*preferences, *catalogue);
    return *translations;
  }

  std::string Lookup(const std::string& key) {
    return scheduler.RunUntilComplete(translations->GetTranslation(key));
  }
  void Save(const std::string& lang) {
    scheduler.RunUntilComplete(translations->SaveLanguage(lang));
  }

  // What another launch would read from the preferences file.
  std::optional<std::string> StoredLanguage() const {
    Preferences reread(Preferences::DefaultFile());
    if (!reread.HasKey(Translations::kLanguagePreferenceKey)) return std::nullopt;
    return reread.GetString(Translations::kLanguagePreferenceKey);
  }

  TempFolder content;
  TempFolder config;
  ScopedEnvironment environment;
  Scheduler scheduler;  // outlives the translations, whose loads it runs
  std::unique_ptr<Preferences> preferences;
  std::unique_ptr<AssetCatalogue> catalogue;
  std::unique_ptr<Translations> translations;
};

// ----- language choice -----

struct LocaleCase {
  std::optional<std::string> lcAll, lcMessages, lang;
  std::string expected;
};

TEST(DeviceLanguageTest, ComesFromTheFirstLocaleVariableSetAndFallsBackToEnglish) {
  const std::vector<LocaleCase> cases = {
      {std::nullopt, std::nullopt, "it_IT.UTF-8", "it"},
      {std::nullopt, std::nullopt, "es_ES", "es"},
      {std::nullopt, std::nullopt, "es", "es"},
      {std::nullopt, std::nullopt, "it.UTF-8", "it"},
      {std::nullopt, std::nullopt, "it@euro", "it"},
      {std::nullopt, std::nullopt, "en_GB.UTF-8", "en"},
      {std::nullopt, std::nullopt, "de_DE.UTF-8", "en"},  // unsupported
      {std::nullopt, std::nullopt, "ita_IT", "en"},       // not a two-letter code
      {std::nullopt, std::nullopt, "IT_it", "en"},        // codes are lower case
      {std::nullopt, std::nullopt, "C", "en"},
      {std::nullopt, std::nullopt, "C.UTF-8", "en"},
      {std::nullopt, std::nullopt, "POSIX", "en"},
      {std::nullopt, std::nullopt, std::nullopt, "en"},
      {std::nullopt, std::nullopt, "", "en"},
      {"es_ES.UTF-8", "it_IT.UTF-8", "it_IT.UTF-8", "es"},  // LC_ALL overrides everything
      {"C", std::nullopt, "it_IT.UTF-8", "en"},             // ... even when it says "C"
      {"", "it_IT.UTF-8", "es_ES.UTF-8", "it"},             // empty counts as unset
      {std::nullopt, "es_MX", "it_IT", "es"},
  };
  for (const LocaleCase& c : cases) {
    ScopedEnvironment environment;
    environment.Set("LC_ALL", c.lcAll).Set("LC_MESSAGES", c.lcMessages).Set("LANG", c.lang);
    EXPECT_EQ(Translations::GetDeviceLanguage(), c.expected)
        << "LC_ALL=" << c.lcAll.value_or("(unset)")
        << " LC_MESSAGES=" << c.lcMessages.value_or("(unset)")
        << " LANG=" << c.lang.value_or("(unset)");
  }
}

struct ChoiceCase {
  std::optional<std::string> preferencesFile;  // its JSON text; none: first launch
  std::string lang;
  std::string expectedLanguage;
  std::string expectedHello;
};

TEST_F(TranslationsTest, TheStoredPickWinsOverTheDeviceLanguage) {
  const std::vector<ChoiceCase> cases = {
      {std::nullopt, "it_IT.UTF-8", "it", "ciao"},
      {std::nullopt, "es_ES.UTF-8", "es", "hola"},
      {std::nullopt, "de_DE.UTF-8", "en", "hello"},  // first launch on a German device
      {R"({"kelo_lang": "es"})", "it_IT.UTF-8", "es", "hola"},
      {R"({"kelo_lang": "en"})", "es_ES.UTF-8", "en", "hello"},
      {R"({"kelo_lang": 3})", "es_ES.UTF-8", "es", "hola"},  // not a text: as if unset
  };
  WriteAllTables();
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE("preferences " + c.preferencesFile.value_or("(none)") + ", LANG=" + c.lang);
    std::filesystem::remove(Preferences::DefaultFile());
    if (c.preferencesFile) WriteText(Preferences::DefaultFile(), *c.preferencesFile);
    environment.Set("LANG", c.lang);

    Make();
    EXPECT_EQ(translations->CURRENT_LANGUAGE(), "it");  // before anything is loaded
    EXPECT_EQ(Lookup("hello"), c.expectedHello);
    EXPECT_EQ(translations->CURRENT_LANGUAGE(), c.expectedLanguage);
    // Choosing a language is not picking one: nothing is written.
    if (c.preferencesFile) {
      EXPECT_EQ(ReadText(Preferences::DefaultFile()), *c.preferencesFile);
    } else {
      EXPECT_FALSE(std::filesystem::exists(Preferences::DefaultFile()));
    }
  }
}

// ----- look-ups -----

TEST_F(TranslationsTest, LookupsAnswerFromTheTableAndNeverReloadForAMissingKey) {
  WriteTable("it", R"({"hello": "ciao", "empty": "", "Case": "upper", "NULL": "nessuno",
                       "law.title_neutral": "Neutrale", "who": "{0} dice"})");
  Make();
  LogCapture log;
  struct Case {
    std::string key, expected;
  };
  const std::vector<Case> cases = {
      {"hello", "ciao"},
      {"missing", ""},
      {"empty", ""},  // present with empty text: the caller's fallback applies
      {"case", ""},   // keys are case-sensitive
      {"Case", "upper"},
      {"NULL", "nessuno"},  // an ordinary key: a token without value is looked up so
      {"law.title_neutral", "Neutrale"},
      {"who", "{0} dice"},  // texts are returned as they stand
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Lookup(c.key), c.expected) << "key \"" << c.key << "\"";

  // A missing key is an answer, not a reason to read the table again.
  WriteTable("it", R"({"hello": "salve", "missing": "ora c'è"})");
  EXPECT_EQ(Lookup("missing"), "");
  EXPECT_EQ(Lookup("hello"), "ciao");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(catalogue->LiveLoads(), 0u);  // every load was released
}

// ----- lazy loading -----

TEST_F(TranslationsTest, NothingIsReadBeforeTheFirstLookup) {
  LogCapture log;
  Make();
  WriteAllTables();  // only now do the tables exist: a read at construction would have failed
  EXPECT_TRUE(translations->LOCALIZATION().empty());
  EXPECT_FALSE(translations->IsTableLoaded());
  EXPECT_EQ(scheduler.SpawnedCount() + scheduler.WaitingCount(), 0u);

  EXPECT_EQ(Lookup("hello"), "ciao");
  EXPECT_EQ(translations->LOCALIZATION().size(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TranslationsTest, LookupsDuringTheFirstLoadShareIt) {
  LogCapture log;
  Make();  // the table of "it" is catalogued but absent: every read of it is logged once

  std::vector<Task<std::string>> lookups;
  for (const char* key : {"hello", "bye", "other"})
    lookups.push_back(translations->GetTranslation(key));
  for (auto& lookup : lookups) lookup.Start();
  scheduler.RunUntilComplete(translations->GetTranslation("hello"));
  for (auto& lookup : lookups) {
    ASSERT_TRUE(lookup.IsDone());
    EXPECT_EQ(lookup.GetResult(), "");
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load asset: it, "), 1u);

  // The same sharing, with a table to read: every waiting look-up gets its text, including
  // when one of them is abandoned (its task destroyed) before the load ends.
  WriteAllTables();
  Task<std::string> abandoned = translations->GetTranslation("bye");
  Task<std::string> kept = translations->GetTranslation("bye");
  abandoned.Start();
  kept.Start();
  abandoned = {};
  EXPECT_EQ(scheduler.RunUntilComplete(std::move(kept)), "addio");
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// ----- tables that cannot be had -----

TEST_F(TranslationsTest, AMissingTableLeavesTextsEmptyAndIsRetriedAtTheNextLookup) {
  Make();  // "it" is catalogued, but its file does not exist yet
  LogCapture log;
  EXPECT_EQ(Lookup("hello"), "");
  EXPECT_EQ(Lookup("hello"), "");
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load asset: it, "), 2u);  // one per look-up
  EXPECT_EQ(translations->CURRENT_LANGUAGE(), "it");

  WriteTable("it", R"({"hello": "ciao"})");
  EXPECT_EQ(Lookup("hello"), "ciao");

  // Switching to a language without a table empties the texts of the old one too.
  Save("es");
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load asset: es, "), 1u);
  EXPECT_EQ(translations->CURRENT_LANGUAGE(), "es");
  EXPECT_TRUE(translations->LOCALIZATION().empty());
  EXPECT_EQ(Lookup("hello"), "");
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

TEST_F(TranslationsTest, ALanguageOutsideTheIndexIsNotFound) {
  WriteText(content / "assets.json", R"({"addresses": {"it": "i18n/it.json"}})");
  WriteText(Preferences::DefaultFile(), R"({"kelo_lang": "es"})");
  Make();
  LogCapture log;
  EXPECT_EQ(Lookup("hello"), "");
  EXPECT_EQ(Lookup("hello"), "");
  EXPECT_EQ(log.Entries(),
            (std::vector<LogCapture::Entry>{{LogLevel::Error, "File not found: es"},
                                            {LogLevel::Error, "File not found: es"}}));
}

TEST_F(TranslationsTest, ADamagedTableIsReportedByLanguageAndNeverUsed) {
  const std::vector<std::string> damaged = {
      "{\"hello\": \"hola\"",  // cut short
      "",                      // empty file
      "null",
      R"(["hello", "hola"])",          // not an object
      R"({"hello": "hola", "n": 1})",  // a value that is not a text
      R"({"hello": {"text": "hola"}})",
      "{\"hello\": " + std::string(100000, '[') + std::string(100000, ']') + "}",  // too deep to walk
      std::string("{\"hello\": \"hola\"}") + '\0' + "{\"rest\": [",  // a NUL byte, then more: not JSON
  };
  WriteText(Preferences::DefaultFile(), R"({"kelo_lang": "es"})");
  for (const std::string& text : damaged) {
    SCOPED_TRACE("table: " + text.substr(0, 40));
    WriteTable("es", text);
    Make();
    LogCapture log;
    EXPECT_EQ(Lookup("hello"), "");
    EXPECT_EQ(translations->CURRENT_LANGUAGE(), "es");
    EXPECT_FALSE(translations->IsTableLoaded());
    EXPECT_TRUE(translations->LOCALIZATION().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Translation table \"es\" is damaged: "), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "es.json)"), 1u);  // the file to mend
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    WriteTable("es", R"({"hello": "hola"})");  // repaired: the next look-up reads it
    EXPECT_EQ(Lookup("hello"), "hola");
  }
}

TEST_F(TranslationsTest, AnEmptyTableIsATableAndIsNotReadAgain) {
  WriteTable("it", "{}");
  Make();
  LogCapture log;
  EXPECT_EQ(Lookup("hello"), "");
  EXPECT_TRUE(translations->IsTableLoaded());
  WriteTable("it", R"({"hello": "ciao"})");
  EXPECT_EQ(Lookup("hello"), "");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// ----- saving the language -----

TEST_F(TranslationsTest, SavingALanguageStoresItAndLoadsItsTableWithoutAnnouncingIt) {
  WriteAllTables();
  Make();
  int announced = 0;
  auto listening = translations->OnLanguageChanged().Subscribe([&] { ++announced; });
  EXPECT_EQ(Lookup("hello"), "ciao");

  Save("es");
  EXPECT_EQ(StoredLanguage(), "es");
  EXPECT_EQ(translations->CURRENT_LANGUAGE(), "es");
  EXPECT_EQ(Lookup("hello"), "hola");
  EXPECT_EQ(announced, 0);

  // The next launch starts in the saved language, whatever the device says.
  environment.Set("LANG", "en_US.UTF-8");
  Make();
  EXPECT_EQ(Lookup("bye"), "adiós");
}

TEST_F(TranslationsTest, SavingDuringTheFirstLoadEndsWithTheSavedLanguage) {
  WriteAllTables();
  Make();
  Task<std::string> early = translations->GetTranslation("hello");
  early.Start();  // starts reading the Italian table
  Save("es");
  ASSERT_TRUE(early.IsDone());
  EXPECT_EQ(early.GetResult(), "hola");
  EXPECT_EQ(translations->CURRENT_LANGUAGE(), "es");
  EXPECT_EQ(Lookup("bye"), "adiós");
}

TEST_F(TranslationsTest, APreferencesFileThatCannotBeWrittenStillSwitchesTheLanguage) {
  WriteAllTables();
  environment.Set("KELO_CONFIG_DIR", (config / "missing").string());
  Preferences unwritable(config / "missing" / "gone" / "preferences.json");
  catalogue = std::make_unique<AssetCatalogue>(std::vector{content.Path()});
  translations = std::make_unique<Translations>(unwritable, *catalogue);
  LogCapture log;
  Save("es");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Cannot save the language preference: "), 1u);
  EXPECT_EQ(translations->CURRENT_LANGUAGE(), "es");
  EXPECT_EQ(Lookup("hello"), "hola");
  translations.reset();  // before `unwritable`, which it borrows
}

// ----- texts that follow a change of language -----

// What a text component does with the translations: show the text of its key, and read it
// again when the language changes, for as long as it lives.
struct Label {
  Label(Translations& translations, std::string key)
      : translations(translations), key(std::move(key)) {
    subscription = translations.OnLanguageChanged().Subscribe(
        [this] { Scheduler::Current().Spawn(Refresh(), "label refresh"); });
  }
  Task<void> Refresh() { text = co_await translations.GetTranslation(key); }

  Translations& translations;
  std::string key;
  std::string text;
  LanguageChangedSubscription subscription;
};

TEST_F(TranslationsTest, TextsFollowALanguageSwitchOnceItIsAnnounced) {
  WriteAllTables();
  Make();
  Label hello(*translations, "hello");
  auto bye = std::make_unique<Label>(*translations, "bye");
  scheduler.RunUntilComplete(hello.Refresh());
  scheduler.RunUntilComplete(bye->Refresh());
  EXPECT_EQ(hello.text, "ciao");

  // The switch: save, then announce.
  Save("es");
  EXPECT_EQ(hello.text, "ciao");  // nothing changes before the announcement
  bye.reset();                    // a component destroyed with its scene: it must not be refreshed
  translations->OnLanguageChanged().Raise();
  scheduler.Advance(0);
  EXPECT_EQ(hello.text, "hola");
  EXPECT_EQ(translations->OnLanguageChanged().ListenerCount(), 1u);
  EXPECT_EQ(scheduler.SpawnedCount(), 0u);
}

// ----- the process's translations -----

TEST(SharedTranslationsTest, ReadTheContentAndPreferencesFoldersOfTheEnvironment) {
  TempFolder content;
  TempFolder config;
  ScopedEnvironment environment;
  environment.Set("KELO_CONTENT_DIR", content.Path().string())
      .Set("KELO_CONFIG_DIR", config.Path().string())
      .Set("LC_ALL", std::nullopt)
      .Set("LC_MESSAGES", std::nullopt)
      .Set("LANG", "es_ES.UTF-8");
  WriteText(content / "assets.json", kIndexAllLanguages);
  WriteText(content / "i18n/es.json", R"({"hello": "hola"})");
  WriteText(content / "i18n/it.json", R"({"hello": "ciao"})");

  Scheduler scheduler;
  Translations& shared = Translations::Shared();
  EXPECT_EQ(&shared, &Translations::Shared());
  EXPECT_EQ(scheduler.RunUntilComplete(shared.GetTranslation("hello")), "hola");
  scheduler.RunUntilComplete(shared.SaveLanguage("it"));
  EXPECT_EQ(Preferences(config / Preferences::kFileName).GetString("kelo_lang"), "it");
  EXPECT_EQ(scheduler.RunUntilComplete(shared.GetTranslation("hello")), "ciao");
}

}  // namespace
}  // namespace ZeltLocalization
