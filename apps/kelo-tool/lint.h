// The content designer's consistency checks of a game configuration against the content
// that goes with it: the translation tables and the content databases.
//
// On top of building the engine (what `validate` does), Lint finds:
//  - card and rule classes that do not exist (the factory leaves such objects out);
//  - cards without responses, response rules without response IDs, and response IDs
//    that are not decimal integers (their answers have no text key);
//  - cards that rules ask for or conditions test but that the pool does not hold;
//  - cards that can never be dealt: no PutInDeckRule, no rule asks for them by name, and
//    neither the reboot rule nor the quiz rule requests them;
//  - characters and styles that the characters database lacks, missions and
//    achievements that their databases lack;
//  - translation keys missing from a table: those the configuration and the databases
//    need, the fixed ones the screens read, and those that another table has.
// Each finding is one line that starts with its place ("Cards[12] (card \"mayor_01\"):
// character \"mayr\" is not in characters.json"; see lint_references.h); missing
// translations are listed language by language.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace KeloTool {

struct LintOptions {
  std::vector<std::string> configs;  // merged in order
  // Default: "i18n" and "db" in the content folder, the parent of the first
  // configuration's folder.
  std::optional<std::string> i18nFolder;
  std::optional<std::string> dbFolder;
};

struct LintResult {
  std::vector<std::string> findings;
  std::string summary;  // counts of what was checked
};

// Builds the engine and checks it. Errors that stop the checks — a document that does
// not build, a database or translation table that cannot be read — are exceptions
// (ZeltUtility::ConfigError, ZeltViewModel::ContentDatabaseError, std::runtime_error)
// naming the file.
LintResult Lint(const LintOptions& options);

// Lint, printed: the findings and their count (returns 1), or "ok: " and the summary
// (returns 0).
int RunLint(const LintOptions& options, std::ostream& out);

}  // namespace KeloTool
