/*
 * Checks a game configuration against the content databases and the translation tables, and
 * reports one line per finding. Lint merges the documents, builds a real game service from them,
 * collects what they refer to and hands all of it to a Checker, whose methods append to one shared
 * list. Input that cannot be read or has the wrong shape throws and ends the run, whereas a
 * finding is just text and lets the other checks continue. RunLint prints the result and turns it
 * into the exit code.
 */
#include "lint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "documents.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "lint_references.h"
#include "placeholders.h"
#include "localization/translations.h"
#include "reflect/json_depth.h"
#include "viewmodel/content_databases.h"

namespace KeloTool {

namespace {

namespace fs = std::filesystem;
using ZeltUtility::Json;
using ZeltViewModel::CharacterData;
using ZeltViewModel::ContentDatabases;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Keys the screens read whatever the configuration holds: the loading captions, the
// reasons of the end-of-match statistics, and the titles and descriptions of the law
// levels.
std::vector<std::string> FixedKeys() {
  // These keys are built from fixed names, for example "law.title_" + "liberal". A caption that
  // the screens look up by a fixed key has to be added here, or its absence from all tables goes
  // unnoticed.
  std::vector<std::string> keys{"loading", "rebooting"};
  for (const char* reason : {"ex", "an", "ai", "misc"}) keys.push_back(std::string("indicator_") + reason);
  for (const char* level : {"wokeopolis", "liberal", "neutral", "conservative", "fundamentalist"}) {
    keys.push_back(std::string("law.title_") + level);
    keys.push_back(std::string("law.descr_") + level);
  }
  return keys;
}

// One table: key -> text, in file order. Anything but an object of strings is an error.
struct Table {
  std::string language;
  std::string fileName;
  // keys, present and texts hold the same set of keys: keys gives the order of the findings, the
  // other two serve lookups.
  std::vector<std::string> keys;
  std::unordered_set<std::string> present;
  std::unordered_map<std::string, std::string> texts;
};

// Reads <folder>/<language>.json whole and accepts it entirely or not at all: a missing file,
// broken JSON, a top level that is no object or a single value that is no string throws, with the
// file named in the message.
Table LoadTable(const fs::path& folder, const std::string& language) {
  Table table;
  table.language = language;
  table.fileName = language + ".json";
  const fs::path file = folder / table.fileName;
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot open the file");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Works on the raw text and so comes before the parser. It stands outside the try block, so what
  // it throws is not reworded as a JSON error.
  ZeltUtility::CheckJsonDepth(text, file.string());
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {
    // Not only syntax: a number beyond the range of a double is out_of_range, and any
    // other reader failure must still name the file.
    throw std::runtime_error(file.string() + ": not JSON (" + e.what() + ")");
  }
  if (!json.is_object()) throw std::runtime_error(file.string() + ": not a JSON object");
  for (auto it = json.begin(); it != json.end(); ++it) {
    // Nested objects are refused too: a key such as "law.title_liberal" is one flat name with a
    // dot in it, not a path.
    if (!it.value().is_string()) throw std::runtime_error(file.string() + ": " + Quoted(it.key()) + " is not a text");
    table.keys.push_back(it.key());
    table.present.insert(it.key());
    table.texts[it.key()] = it.value().get<std::string>();
  }
  return table;
}

// Compares the collected references with the card pool, the databases and the tables. It keeps
// references to all four, so they must outlive it; Lint creates it as a temporary and uses it
// within one statement.
class Checker {
 public:
  Checker(const ConfigurationReferences& refs, const ZeltCardGameEngine::CardPool& pool, const ContentDatabases& dbs,
          const std::vector<Table>& tables)
      : refs_(refs), pool_(pool), dbs_(dbs), tables_(tables) {}

  // The order of the calls is the order of the findings in the output. The list is moved out at
  // the end, so a Checker is good for one run.
  std::vector<std::string> Run() {
    MissingClasses();
    Responses();
    CardReferences();
    Dealing();
    Characters();
    Tasks();
    Translations();
    PlaceholderFaults();
    return std::move(findings_);
  }

 private:
  void Add(const std::string& place, const std::string& message) { findings_.push_back(place + ": " + message); }

  void MissingClasses() {
    for (const auto& missing : refs_.missingClasses)
      Add(missing.place, "class " + Quoted(missing.id) + " does not exist, so the object is left out");
  }

  // Covers three separate faults: a card without responses, a response rule that names no
  // response, and a response ID that the collection has marked as not a decimal integer.
  void Responses() {
    for (const auto& card : refs_.cards)
      if (card.responses.empty()) Add(card.place, "the card has no responses, so it cannot be answered");
    for (const auto& place : refs_.responseRulesWithoutIDs) Add(place, "the response rule has no response IDs");
    for (const auto& bad : refs_.badResponseIDs)
      Add(bad.place, "response ID " + Quoted(bad.id) + " is not a decimal integer, so its answer has no text");
  }

  // Neither list is reduced to unique ids, so an unknown card named in two places gives two
  // findings, each with its own place to correct.
  void CardReferences() {
    auto check = [&](const std::vector<NamedReference>& cards) {
      for (const auto& card : cards)
        if (!pool_.GetCard(card.id)) Add(card.place, "card " + Quoted(card.id) + " is not in the card pool");
    };
    check(refs_.requestedCards);
    check(refs_.testedCards);
  }

  // A card counts as dealable through any one of four ways: a deck rule of its own, a rule that
  // requests it, a reboot indicator that is also among the configuration's reboot indicators, or,
  // for a quiz card, a quiz rule together with at least one act. Being merely tested by a rule
  // does not count, so testedCards plays no part here.
  void Dealing() {
    std::unordered_set<std::string> requested;
    for (const auto& card : refs_.requestedCards) requested.insert(card.id);
    std::unordered_set<std::string> rebootIndicators(refs_.rebootIndicators.begin(), refs_.rebootIndicators.end());
    for (const auto& card : refs_.cards) {
      const bool dealable = card.hasDeckRule || requested.count(card.id) ||
                            (card.isRebootCard && !card.rebootIndicator.empty() &&
                             rebootIndicators.count(card.rebootIndicator)) ||
                            (card.isQuizCard && refs_.hasQuizRule && !card.acts.empty());
      if (!dealable) Add(card.place, "the card can never be dealt: it has no PutInDeckRule and no rule requests it");
    }
  }

  // Checks that the characters named exist, then that the styles asked of them exist among their
  // artworks. A character missing from the database is reported at each place that names it, but
  // gets no style finding, as there are no artworks to compare with.
  void Characters() {
    const std::string file = ZeltViewModel::CharactersDB::kFileName;
    std::vector<std::string> named;  // every character the configuration names, once
    std::unordered_set<std::string> seen;
    for (const auto& character : refs_.characters) {
      if (seen.insert(character.id).second) named.push_back(character.id);
      if (!dbs_.characters.findCharacterData(character.id))
        Add(character.place, "character " + Quoted(character.id) + " is not in " + file);
    }
    auto checkStyle = [&](const std::string& id, const std::string& style, const std::string& place) {
      const CharacterData* data = dbs_.characters.findCharacterData(id);
      if (!data) return;  // reported above
      for (const auto& artwork : data->artworks)
        if (artwork.name == style) return;
      Add(place, "style " + Quoted(style) + " of character " + Quoted(id) + " is not in " + file);
    };
    for (const auto& style : refs_.styles) checkStyle(style.character, style.style, style.place);
    // The template's style applies to all characters, so it is tried on each named one once. With
    // three characters named and one of them unknown, it can add two findings at most, both at the
    // template's place.
    if (!refs_.templateStyle.id.empty())
      for (const auto& id : named) checkStyle(id, refs_.templateStyle.id, refs_.templateStyle.place);
  }

  // Looks up missions and achievements by id. Repeated references are not merged, so each place
  // that names an unknown id is reported.
  void Tasks() {
    for (const auto& mission : refs_.missions)
      if (!dbs_.missions.FindMissionData(mission.id))
        Add(mission.place, "mission " + Quoted(mission.id) + " is not in " + ZeltViewModel::MissionsDB::kFileName);
    for (const auto& achievement : refs_.achievements)
      if (!dbs_.achievements.findAchievementById(achievement.id))
        Add(achievement.place,
            "achievement " + Quoted(achievement.id) + " is not in " + ZeltViewModel::AchievementsDB::kFileName);
  }

  // Gathers the keys needed by the configuration, the databases and the screens, then tests each
  // table twice: against that list, and against the keys of the other tables. The second test
  // finds keys that nothing here asks for but that some languages have and others lack.
  void Translations() {
    // Every key needed, once, at the first place that needs it.
    std::vector<NamedReference> needed;
    std::unordered_set<std::string> listed;
    auto need = [&](const std::string& key, const std::string& place) {
      // The first caller fixes the place that is reported, so the configuration's own keys come
      // before those of the databases. A key needed in two places and missing in two languages
      // gives two findings, not four.
      if (listed.insert(key).second) needed.push_back({key, place});
    };
    for (const auto& key : refs_.translationKeys) need(key.id, key.place);
    const auto& characters = dbs_.characters.characters();
    for (size_t i = 0; i < characters.size(); ++i) {
      const auto& c = characters[i];
      const std::string place = std::string(ZeltViewModel::CharactersDB::kFileName) + ": characters[" +
                                std::to_string(i) + "] (character " + Quoted(c.name) + ")";
      // The stamps' panel shows all four texts of a character, only the description of a
      // reboot or game-over card.
      if (c.Category == ZeltViewModel::StampCategory::Character)
        for (const char* suffix : {".n", ".s", ".i"}) need(c.name + suffix, place);
      // This one is outside the condition because all categories need the description: a Character
      // entry asks for four keys, an entry of another category for this one.
      need(c.name + ".d", place);
    }
    const auto& missions = dbs_.missions.missions();
    for (size_t i = 0; i < missions.size(); ++i)
      for (const char* suffix : {".n", ".t", ".d"})
        need(missions[i].id + suffix, std::string(ZeltViewModel::MissionsDB::kFileName) + ": missions[" +
                                          std::to_string(i) + "] (mission " + Quoted(missions[i].id) + ")");
    const auto& achievements = dbs_.achievements.achievements();
    for (size_t i = 0; i < achievements.size(); ++i)
      for (const char* suffix : {".n", ".t", ".d"})
        need(achievements[i].id + suffix, std::string(ZeltViewModel::AchievementsDB::kFileName) + ": achievements[" +
                                              std::to_string(i) + "] (achievement " + Quoted(achievements[i].id) +
                                              ")");
    for (const auto& key : FixedKeys()) need(key, "the screens");

    for (const auto& table : tables_) {
      for (const auto& key : needed)
        if (!table.present.count(key.id))
          Add(key.place, "translation " + Quoted(key.id) + " is missing in " + Quoted(table.language));
      // The tables must hold the same keys: a key of another table is missing here too.
      for (const auto& other : tables_) {
        // A table cannot lack its own keys, so comparing it with itself would be wasted work.
        if (&other == &table) continue;
        for (const auto& key : other.keys)
          if (!table.present.count(key) && !listed.count(key) && reportedOnly_.insert({table.language, key}).second)
            Add(other.fileName, "translation " + Quoted(key) + " is missing in " + Quoted(table.language));
      }
    }
  }

  // The game fills a text's placeholders in as they stand: every table must have those of the
  // English text (the translators' source; the English one those of the Italian), and no
  // malformed brace.
  void PlaceholderFaults() {
    // The pointer refers into tables_, so it stays valid for the whole check. It is null when no
    // table has that language, and the caller then goes on without a source text.
    const auto tableOf = [&](const char* language) -> const Table* {
      for (const auto& table : tables_)
        if (table.language == language) return &table;
      return nullptr;
    };
    for (const auto& table : tables_) {
      // English and Italian are each other's source, while any further language is measured
      // against English. A Spanish text is therefore never compared with the Italian one.
      const Table* source = tableOf(table.language == "en" ? "it" : "en");
      for (const auto& key : table.keys) {
        const std::string& text = table.texts.at(key);
        // Stays null when the source table lacks the key. That gap is already a finding of
        // Translations, so it is not repeated here.
        const std::string* original = nullptr;
        if (source)
          if (const auto it = source->texts.find(key); it != source->texts.end()) original = &it->second;
        // Without a source text, only the text's own braces are checked.
        const std::string mismatch =
            original ? PlaceholderMismatch(*original, text, source->fileName) : PlaceholderMismatch(text, text);
        // An empty mismatch means that the text has no fault; otherwise the message continues the
        // sentence begun here.
        if (!mismatch.empty()) Add(table.fileName, "translation " + Quoted(key) + " " + mismatch);
      }
    }
  }

  const ConfigurationReferences& refs_;
  const ZeltCardGameEngine::CardPool& pool_;
  const ContentDatabases& dbs_;
  const std::vector<Table>& tables_;
  std::vector<std::string> findings_;
  // Keeps a key from being reported twice for one language: when it.json and es.json both hold a
  // key that en.json lacks, the pair (en, key) is inserted once, and the finding names whichever
  // of the two tables comes first.
  std::set<std::pair<std::string, std::string>> reportedOnly_;  // (language, key) of table-only keys
};

}  // namespace

// Runs the whole check without printing. Building the service comes before the collection because
// the references are gathered from the live state and card pool as well as from the documents.
LintResult Lint(const LintOptions& options) {
  // The default folders are derived from the first document further down, where front() on an
  // empty list would be undefined.
  if (options.configs.empty()) throw std::invalid_argument("no configuration documents");
  auto documents = LoadDocuments(options.configs);
  const Json merged = ZeltCardKeloGame::KeloJsonFactory::Merge(documents);
  // The first round draws from the shared generators; fixed seeds keep the findings
  // the same from run to run.
  ZeltCardKeloGame::KeloGameRule::Rand().Seed(0);
  // Both generators have to be seeded before the service is constructed, as its first round
  // already draws from them.
  ZeltCardKeloGame::KeloGameState::Rand().Seed(1);
  ZeltCardKeloGame::KeloJsonFactory factory(merged);
  ZeltCardKeloGame::KeloGameService service(factory, nullptr);
  auto dealer = service.GetCardDealer();
  // A reference into objects held through the service and its dealer, so both must live until the
  // summary is built.
  auto& pool = *dealer->GetGameContext()->GetCardPool();
  auto root = service.GameState();

  // The engine has accepted the documents, but the collection reads them once more on its
  // own; a shape it did not expect is reported against the documents, not let through as
  // a bare reader message.
  ConfigurationReferences refs;
  // Only the JSON library's exceptions are reworded here; others pass through with their own
  // message. The text names all the documents, as the exception does not tell which one was at
  // fault.
  try {
    refs = CollectReferences(documents, options.configs, merged, *root, pool);
  } catch (const Json::exception& e) {
    std::string names;
    for (const auto& config : options.configs) names += (names.empty() ? "" : ", ") + config;
    throw std::runtime_error(names + ": unexpected content (" + e.what() + ")");
  }

  // Goes up two levels from the first document: /c/config/base.json gives /c, hence /c/i18n and
  // /c/db. The path is made absolute first, so that a bare file name also has parents to go up to.
  // Later documents have no say in this.
  const fs::path content = fs::absolute(options.configs.front()).parent_path().parent_path();
  // A folder given in the options replaces its default independently of the other, so one may be
  // set and the other derived.
  const fs::path i18n = options.i18nFolder ? fs::path(*options.i18nFolder) : content / "i18n";
  const fs::path db = options.dbFolder ? fs::path(*options.dbFolder) : content / "db";
  const ContentDatabases dbs = ContentDatabases::Load(db);
  std::vector<Table> tables;
  for (auto language : ZeltLocalization::Translations::LANGUAGES) tables.push_back(LoadTable(i18n, std::string(language)));

  LintResult result;
  result.findings = Checker(refs, pool, dbs, tables).Run();
  size_t keys = 0;
  // Takes the largest table and not the sum: tables of 120, 118 and 120 keys are summed up as 120
  // translation keys in 3 languages.
  for (const auto& table : tables) keys = std::max(keys, table.keys.size());
  result.summary = std::to_string(pool.Count()) + " cards, " + std::to_string(dealer->GetRuleRegistry()->Count()) +
                   " rules, " + std::to_string(root->DeepCount()) + " states; " +
                   std::to_string(dbs.characters.characters().size()) + " characters, " +
                   std::to_string(dbs.missions.missions().size()) + " missions, " +
                   std::to_string(dbs.achievements.achievements().size()) + " achievements; " +
                   std::to_string(keys) + " translation keys in " + std::to_string(tables.size()) + " languages";
  return result;
}

// Returns 0 and one "ok" line when nothing was found. Otherwise it prints the findings, then their
// number with the summary, and returns 1. Exceptions from Lint are left to the caller, so no
// partial output precedes them.
int RunLint(const LintOptions& options, std::ostream& out) {
  const LintResult result = Lint(options);
  if (result.findings.empty()) {
    out << "ok: " << result.summary << "\n";
    return 0;
  }
  for (const auto& finding : result.findings) out << finding << "\n";
  out << result.findings.size() << (result.findings.size() == 1 ? " finding" : " findings") << " (" << result.summary
      << ")\n";
  return 1;
}

}  // namespace KeloTool
