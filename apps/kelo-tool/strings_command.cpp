// strings export, strings import: the translation tables as PO files (translation_po.h).
#include <fstream>
#include <iterator>
#include <memory>

#include "command.h"
#include "runtime/atomic_file.h"
#include "translation_po.h"

namespace KeloTool {

namespace {

struct StringsOptions {
  std::string i18n = "content/i18n";
  std::string language;
  std::string source;
  std::string output;  // empty: standard output
  std::string input;
};

void AddI18nOption(CLI::App* command, StringsOptions& o) {
  command->add_option("--i18n", o.i18n, "Folder of the translation tables it.json, en.json, es.json (default: content/i18n)")
      ->check(CLI::ExistingDirectory);
}

}  // namespace

void AddStringsCommands(CLI::App& app, std::vector<Command>& commands) {
  auto* strings = app.add_subcommand("strings", "The translation tables as gettext PO files for translators");
  strings->require_subcommand(1);

  auto e = std::make_shared<StringsOptions>();
  auto* exportCommand = strings->add_subcommand(
      "export", "Write a table as a PO file: msgctxt the key, msgid the source text, msgstr the translation");
  exportCommand->add_option("--lang", e->language, "The table: it, en or es")->required();
  exportCommand->add_option("--source", e->source, "Language of the msgid texts (default: en; it for the en table)");
  exportCommand->add_option("-o,--output", e->output, "The PO file to write (default: standard output)");
  AddI18nOption(exportCommand, *e);
  commands.push_back({exportCommand, [e](std::ostream& out, std::ostream&) {
                        const std::string po = ExportPo({e->i18n, e->language, e->source});
                        if (e->output.empty())
                          out << po;
                        else
                          ZeltUtility::WriteFileAtomically(e->output, po, 0644);
                        return 0;
                      }});

  auto i = std::make_shared<StringsOptions>();
  auto* importCommand = strings->add_subcommand(
      "import", "Merge a translated PO file into its table; refuses keys the tables do not have");
  importCommand->add_option("file", i->input, "The PO file")->required()->check(CLI::ExistingFile);
  importCommand->add_option("--lang", i->language, "The table, when the file's header names none");
  AddI18nOption(importCommand, *i);
  commands.push_back({importCommand, [i](std::ostream& out, std::ostream&) {
                        std::ifstream in(i->input, std::ios::binary);
                        if (!in) throw std::runtime_error(i->input + ": cannot open the file");
                        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                        const auto r = ImportPo(text, i->input, i->i18n, i->language);
                        out << r.table.string() << ": " << r.changed << " changed, " << r.added << " added, "
                            << r.unchanged << " unchanged";
                        if (r.leftOut > 0)
                          out << "; " << r.leftOut << " fuzzy or empty left out (still untranslated)";
                        out << (r.written ? "" : "; the table is as it was") << "\n";
                        return 0;
                      }});
}

}  // namespace KeloTool
