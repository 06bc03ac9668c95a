/*
 * Turns the JSON translation tables into a PO file and merges a translated PO file back into one
 * table. Both directions load the table of every language, so a single missing or malformed file
 * stops either. Export lines up the keys of all tables and makes one entry per key. Import checks
 * every entry before it computes the merged table, and writing the file is its last step.
 * MergeKeys places keys for both.
 */
#include "translation_po.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "localization/translations.h"
#include "placeholders.h"
#include "po_file.h"
#include "reflect/json_depth.h"
#include "reflect/reflect.h"
#include "runtime/atomic_file.h"

namespace KeloTool {

namespace {

namespace fs = std::filesystem;
using ZeltUtility::Json;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// One language's file in memory. `texts` holds the pairs in the order the parsed object yields
// them, and `index` maps a key to its position there, so the two must grow together. `bytes` keeps
// the file exactly as read, for ImportPo to tell whether a rewrite is needed. The pointer from
// Find leads into `texts` and holds only while that vector is unchanged.
struct Table {
  std::string language;
  fs::path file;
  std::string bytes;
  Pairs texts;
  std::unordered_map<std::string, size_t> index;
  const std::string* Find(const std::string& key) const {
    const auto it = index.find(key);
    return it == index.end() ? nullptr : &texts[it->second].second;
  }
};

std::string LanguageName(const std::string& code) {
  if (code == "it") return "Italian";
  if (code == "en") return "English";
  if (code == "es") return "Spanish";
  return code;
}

// `what` opens the message, so the caller says which input was wrong. The codes in the message are
// literal text and have to be kept in step with LANGUAGES by hand.
void RequireLanguage(const std::string& code, const std::string& what) {
  const auto& all = ZeltLocalization::Translations::LANGUAGES;
  if (std::find(all.begin(), all.end(), code) == all.end())
    throw std::runtime_error(what + " \"" + code + "\" is not one of the game's languages (it, en, es)");
}

Table LoadTable(const fs::path& folder, const std::string& language) {
  Table table;
  table.language = language;
  table.file = folder / (language + ".json");
  std::ifstream in(table.file, std::ios::binary);
  if (!in) throw std::runtime_error(table.file.string() + ": cannot open the file");
  table.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Checked on the raw text ahead of the parser, and outside the try, so its own error is not
  // reworded as "not JSON".
  ZeltUtility::CheckJsonDepth(table.bytes, table.file.string());
  Json json;
  try {
    json = Json::parse(table.bytes);
  } catch (const Json::exception& e) {
    throw std::runtime_error(table.file.string() + ": not JSON (" + e.what() + ")");
  }
  if (!json.is_object()) throw std::runtime_error(table.file.string() + ": not a JSON object");
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (!it.value().is_string()) throw std::runtime_error(table.file.string() + ": \"" + it.key() + "\" is not a text");
    // The index entry comes first because the size before the append is the position the new pair
    // will get.
    table.index.emplace(it.key(), table.texts.size());
    table.texts.emplace_back(it.key(), it.value().get<std::string>());
  }
  return table;
}

std::vector<Table> LoadTables(const fs::path& folder) {
  std::vector<Table> tables;
  for (auto code : ZeltLocalization::Translations::LANGUAGES) tables.push_back(LoadTable(folder, std::string(code)));
  return tables;
}

// The result refers into `tables`, which must outlive it. A miss is a logic_error because callers
// have already passed the code through RequireLanguage and LoadTables loads a table for each of
// those languages.
const Table& TableOf(const std::vector<Table>& tables, const std::string& language) {
  for (const auto& t : tables)
    if (t.language == language) return t;
  throw std::logic_error("no table " + language);
}

// `keys` with the keys of `more` it lacks, each put after the key that precedes it in `more`
// (at the front when none does), so that a key keeps its neighbours.
void MergeKeys(std::vector<std::string>& keys, const Pairs& more) {
  // With keys a, c and `more` a, b, c, the missing b goes to position 0 + 1, giving a, b, c. Keys
  // already present are never moved, even where `more` has them in another order.
  std::unordered_set<std::string> have(keys.begin(), keys.end());
  std::unordered_map<std::string, size_t> position;
  auto reindex = [&] {
    position.clear();
    for (size_t i = 0; i < keys.size(); ++i) position[keys[i]] = i;
  };
  reindex();
  // Whatever this points to is already in `keys`, either from the start or inserted one round
  // earlier, so the lookup in `position` finds it. A run of missing keys therefore keeps its
  // order.
  const std::string* previous = nullptr;
  for (const auto& [key, text] : more) {
    if (!have.count(key)) {
      const size_t at = previous ? position[*previous] + 1 : 0;
      keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
      have.insert(key);
      // An insertion shifts every later key by one, so the old positions would put the next key in
      // the wrong place.
      reindex();
    }
    previous = &key;
  }
}

}  // namespace

std::string WriteTableJson(const Pairs& table) {
  Json json = Json::object();
  for (const auto& [key, text] : table) json[key] = text;
  return json.dump(2) + "\n";
}

std::string ExportPo(const PoExportOptions& options) {
  RequireLanguage(options.language, "the language");
  const std::string source = !options.source.empty() ? options.source : options.language == "en" ? "it" : "en";
  RequireLanguage(source, "the source language");
  const auto tables = LoadTables(options.i18nFolder);
  const Table& target = TableOf(tables, options.language);
  const Table& from = TableOf(tables, source);

  // Every key of any table: a key the target lacks is one to translate.
  std::vector<std::string> keys;
  for (const auto& [key, text] : target.texts) keys.push_back(key);
  // The source goes before the other tables so that its neighbours decide first where a key the
  // target lacks is placed. The loop below meets the target and the source again, which adds
  // nothing.
  MergeKeys(keys, from.texts);
  for (const auto& t : tables) MergeKeys(keys, t.texts);

  const std::string targetName = LanguageName(options.language), sourceName = LanguageName(source);
  PoFile po;
  po.headerComments = {
      "Kelo: the " + targetName + " translation table (" + options.language + ".json) for translators.",
      "msgctxt is the key the game looks up, msgid the " + sourceName + " text, msgstr the " + targetName + " text.",
      "Entries marked fuzzy have no " + targetName + " text yet; they are imported once the mark is gone.",
      "Words in {braces} are filled in by the game: keep them as they are."};
  // ImportPo reads Language back to choose the table and checks the charset of Content-Type, so
  // both fields matter for the way back.
  po.header = "Project-Id-Version: Kelo\nLanguage: " + options.language +
              "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n"
              "X-Source-Language: " + source + "\n";
  for (const auto& key : keys) {
    PoEntry e;
    e.hasContext = true;
    e.context = key;
    if (const auto* text = from.Find(key)) {
      e.id = *text;
    } else {
      // Some text must stand in for the missing source, or the entry would look like a header.
      for (const auto& t : tables)
        if (const auto* other = t.Find(key); other && e.id.empty()) {
          e.id = *other;
          e.comments.push_back("No " + sourceName + " text yet; this is the " + LanguageName(t.language) + " one.");
        }
      // Each key comes from some table, so this is reached only when the texts found for it are
      // all empty.
      if (e.id.empty()) e.id = key;
    }
    if (const auto* text = target.Find(key); text && !text->empty()) {
      e.str = *text;
    } else {
      e.flags.push_back("fuzzy");
    }
    po.entries.push_back(std::move(e));
  }
  return WritePo(po);
}

PoImportResult ImportPo(const std::string& text, const std::string& poName, const fs::path& i18nFolder,
                        const std::string& language) {
  PoFile po;
  try {
    po = ReadPo(text);
  } catch (const PoError& e) {
    // An error without a line number is reported with the file name alone.
    throw std::runtime_error(poName + (e.line > 0 ? ":" + std::to_string(e.line) : "") + ": " + e.message);
  }
  const std::string declared = po.HeaderField("Language");
  if (!language.empty() && !declared.empty() && declared != language)
    throw std::runtime_error(poName + ": the file is for \"" + declared + "\", not \"" + language + "\"");
  PoImportResult result;
  result.language = !language.empty() ? language : declared;
  if (result.language.empty())
    throw std::runtime_error(poName + ": the header names no Language; give it with --lang");
  RequireLanguage(result.language, poName + ": the language");
  if (const std::string type = po.HeaderField("Content-Type"); !type.empty()) {
    std::string lower = type;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // A Content-Type that names no charset passes; "text/plain; charset=ISO-8859-1" is refused.
    if (lower.find("charset=") != std::string::npos && lower.find("charset=utf-8") == std::string::npos)
      throw std::runtime_error(poName + ": the file is not in UTF-8 (" + type + ")");
  }

  auto tables = LoadTables(i18nFolder);
  // Keys of all tables count, so a key that only the Italian table has can still be added to the
  // Spanish one.
  std::unordered_set<std::string> known;
  for (const auto& t : tables)
    for (const auto& [key, value] : t.texts) known.insert(key);

  std::vector<std::string> faults;
  // The line of each key's first entry, for the message about a repeat. The chain below reports at
  // most one fault per entry, and fuzzy or empty entries count as repeats too.
  std::unordered_map<std::string, int> seen;
  for (const auto& e : po.entries) {
    const std::string at = poName + ":" + std::to_string(e.line) + ": ";
    if (!e.hasContext) {
      faults.push_back(at + "an entry without msgctxt (the key)");
    } else if (!known.count(e.context)) {
      faults.push_back(at + "the key \"" + e.context + "\" is in no translation table");
    } else if (const auto [it, fresh] = seen.emplace(e.context, e.line); !fresh) {
      faults.push_back(at + "the key \"" + e.context + "\" again (first on line " + std::to_string(it->second) + ")");
    } else if (!e.Fuzzy() && !e.str.empty()) {
      // The game fills the placeholders in as they stand: one lost or added would show a
      // wrong text.
      if (const std::string mismatch = PlaceholderMismatch(e.id, e.str); !mismatch.empty())
        faults.push_back(at + "the key \"" + e.context + "\": the translation " + mismatch);
    }
  }
  if (!faults.empty()) {
    std::string message = "refused " + poName + ", nothing was imported:";
    for (const auto& f : faults) message += "\n  " + f;
    throw std::runtime_error(message);
  }

  const Table& table = TableOf(tables, result.language);
  result.table = table.file;
  std::vector<std::string> order;
  for (const auto& [key, value] : table.texts) order.push_back(key);
  std::map<std::string, std::string> updates;
  // Left-out entries are not in here, so a new key is placed after the nearest translated entry
  // before it, not after a fuzzy one.
  Pairs gained;  // every translated entry in file order, to place the keys the table lacks
  for (const auto& e : po.entries) {
    if (e.Fuzzy() || e.str.empty()) {
      ++result.leftOut;
      continue;
    }
    gained.emplace_back(e.context, e.str);
    const std::string* now = table.Find(e.context);
    if (!now) ++result.added;
    else if (*now != e.str) ++result.changed;
    else ++result.unchanged;
    updates[e.context] = e.str;
  }
  MergeKeys(order, gained);
  Pairs merged;
  for (const auto& key : order) {
    const auto it = updates.find(key);
    // A key without an update was in the table from the start, since every key MergeKeys adds
    // comes from `gained` and so has an update. Find cannot return null here.
    merged.emplace_back(key, it != updates.end() ? it->second : *table.Find(key));
  }
  const std::string bytes = WriteTableJson(merged);
  // The comparison is on bytes, not on the counts: a table indented by four spaces is rewritten,
  // and `written` set, even when no text changed.
  if (bytes != table.bytes) {
    ZeltUtility::WriteFileAtomically(table.file, bytes, 0644);
    result.written = true;
  }
  return result;
}

}  // namespace KeloTool
