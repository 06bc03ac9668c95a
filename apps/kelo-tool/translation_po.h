// The translation tables as PO files for translators, and back.
//
// The source text (msgid) is English by default: the three tables were written together, none
// is the original, and English is the language translators and their agencies most often
// translate from. Italian can be chosen instead (the source for the English table itself, whose
// msgid would otherwise repeat its msgstr). msgctxt is the key the game looks up, msgstr the
// translation; an entry whose key the table lacks is marked fuzzy with an empty msgstr.
//
// Import follows gettext: fuzzy entries and empty msgstr are not translations and are left out,
// so a key the table lacks stays missing and `lint` goes on reporting it. A text the table has
// is never removed by an import. The table keeps its keys in their order; a key it gains goes
// after the key that precedes it in the PO file.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace KeloTool {

// The tables "<code>.json" of a folder: every language of Translations::LANGUAGES must be there.
struct PoExportOptions {
  std::filesystem::path i18nFolder;
  std::string language;        // the table to translate
  std::string source = "";     // empty: "en", or "it" for the English table
};

// The PO file of one table. Throws std::runtime_error naming the file when a table is missing
// or is not a JSON object of texts, or when a language is not one of LANGUAGES.
std::string ExportPo(const PoExportOptions& options);

struct PoImportResult {
  std::string language;
  std::filesystem::path table;  // the file written (or left alone)
  int changed = 0, added = 0, unchanged = 0, leftOut = 0;
  bool written = false;         // false when the table came out byte for byte as it was
};

// Merges the PO text `po` (read from `poName`, used in messages) into its table in
// `i18nFolder`. The language is the header's "Language" unless `language` is given (they must
// agree when both are). Refuses the whole file, writing nothing, with a std::runtime_error
// listing one fault a line ("<poName>:<line>: ...") when an entry has no msgctxt, names a key
// that no table of the folder has, repeats a key, or translates its msgid with other
// placeholders than the msgid's or with a malformed brace (placeholders.h; fuzzy and empty
// entries are not imported, so not checked); a file that is not PO (PoError) is reported the
// same way. The table is replaced atomically.
PoImportResult ImportPo(const std::string& po, const std::string& poName, const std::filesystem::path& i18nFolder,
                        const std::string& language = "");

// A table's text as the shipped tables are written: two-space indent, UTF-8 unescaped, a
// final newline. Reading a shipped table and writing it gives the same bytes.
std::string WriteTableJson(const std::vector<std::pair<std::string, std::string>>& table);

}  // namespace KeloTool
