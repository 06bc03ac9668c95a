// strings export / import: the PO form of the translation tables, on the shipped tables and
// on small ones in a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "po_file.h"
#include "tool.h"
#include "tool_test_support.h"
#include "translation_po.h"

namespace {

namespace fs = std::filesystem;
using KeloToolTesting::Read;
using KeloToolTesting::SourceDir;

class StringsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelo-strings-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "i18n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Three small tables; "es" lacks "b".
  void SmallTables() {
    Write(dir_ / "i18n" / "it.json", "{\n  \"a\": \"uno\",\n  \"b\": \"due\",\n  \"c\": \"tre\"\n}\n");
    Write(dir_ / "i18n" / "en.json", "{\n  \"a\": \"one\",\n  \"b\": \"two\",\n  \"c\": \"three\"\n}\n");
    Write(dir_ / "i18n" / "es.json", "{\n  \"a\": \"uno\",\n  \"c\": \"tres\"\n}\n");
  }
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return KeloTool::Run(args, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(StringsTest, RoundTripOfTheShippedTablesChangesNoByte) {
  const fs::path shipped = SourceDir() / "content" / "i18n";
  fs::copy(shipped, dir_ / "i18n", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const std::string lang : {"it", "en", "es"}) {
    SCOPED_TRACE(lang);
    const fs::path po = dir_ / (lang + ".po");
    ASSERT_EQ(Run({"strings", "export", "--lang", lang, "-o", po.string(), "--i18n", (dir_ / "i18n").string()}), 0)
        << err_.str();
    const std::string text = Read(po);
    EXPECT_NE(text.find("\"Language: " + lang + "\\n\""), std::string::npos);
    ASSERT_EQ(Run({"strings", "import", po.string(), "--i18n", (dir_ / "i18n").string()}), 0) << err_.str();
    EXPECT_NE(out_.str().find("0 changed, 0 added"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("the table is as it was"), std::string::npos) << out_.str();
    EXPECT_EQ(Read(dir_ / "i18n" / (lang + ".json")), Read(shipped / (lang + ".json")));

    // The writer alone, too: an edited file that comes back to the same texts is the same file.
    const auto parsed = KeloTool::ReadPo(text);
    std::vector<std::pair<std::string, std::string>> table;
    for (const auto& e : parsed.entries) table.emplace_back(e.context, e.str);
    EXPECT_EQ(KeloTool::WriteTableJson(table), Read(shipped / (lang + ".json")));
  }
}

TEST_F(StringsTest, GettextReadsTheExportedFile) {
  if (std::system("command -v msgfmt >/dev/null 2>&1") != 0) GTEST_SKIP() << "msgfmt (gettext) is not installed";
  const fs::path po = dir_ / "es.po";
  ASSERT_EQ(Run({"strings", "export", "--lang", "es", "-o", po.string(), "--i18n",
                 (SourceDir() / "content" / "i18n").string()}),
            0)
      << err_.str();
  const std::string command = "msgfmt --check -o /dev/null '" + po.string() + "' 2>'" + (dir_ / "msgfmt.err").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << Read(dir_ / "msgfmt.err");
}

TEST_F(StringsTest, MissingTranslationsAreFuzzyAndStayMissingUntilTranslated) {
  SmallTables();
  const std::string i18n = (dir_ / "i18n").string();
  ASSERT_EQ(Run({"strings", "export", "--lang", "es", "--i18n", i18n}), 0) << err_.str();
  const std::string po = out_.str();
  EXPECT_NE(po.find("#, fuzzy\nmsgctxt \"b\"\nmsgid \"two\"\nmsgstr \"\"\n"), std::string::npos) << po;
  EXPECT_NE(po.find("\nmsgctxt \"a\"\nmsgid \"one\"\nmsgstr \"uno\"\n"), std::string::npos) << po;
  // Entries in the order of the tables: "b" between "a" and "c".
  EXPECT_LT(po.find("msgctxt \"a\""), po.find("msgctxt \"b\""));
  EXPECT_LT(po.find("msgctxt \"b\""), po.find("msgctxt \"c\""));

  // The fuzzy entry, still untranslated, is left out: the table is untouched.
  Write(dir_ / "es.po", po);
  ASSERT_EQ(Run({"strings", "import", (dir_ / "es.po").string(), "--i18n", i18n}), 0) << err_.str();
  EXPECT_NE(out_.str().find("1 fuzzy or empty left out"), std::string::npos) << out_.str();
  EXPECT_EQ(Read(dir_ / "i18n" / "es.json"), "{\n  \"a\": \"uno\",\n  \"c\": \"tres\"\n}\n");

  // Translated, with "c" changed: "b" lands in its place, "c" changes in place.
  std::string done = po;
  done.replace(done.find("#, fuzzy\n"), 9, "");
  done.replace(done.find("msgid \"two\"\nmsgstr \"\""), 21, "msgid \"two\"\nmsgstr \"dos\"");
  done.replace(done.find("msgstr \"tres\""), 13, "msgstr \"¡tres!\"");
  Write(dir_ / "es.po", done);
  ASSERT_EQ(Run({"strings", "import", (dir_ / "es.po").string(), "--i18n", i18n}), 0) << err_.str();
  EXPECT_NE(out_.str().find("1 changed, 1 added, 1 unchanged"), std::string::npos) << out_.str();
  EXPECT_EQ(Read(dir_ / "i18n" / "es.json"), "{\n  \"a\": \"uno\",\n  \"b\": \"dos\",\n  \"c\": \"¡tres!\"\n}\n");
}

TEST_F(StringsTest, LintStillReportsWhatTheImportLeftUntranslated) {
  const fs::path content = SourceDir() / "content";
  fs::copy(content / "i18n", dir_ / "i18n", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Spanish without the text of "intro.a2", as a table that has not caught up yet.
  std::string es = Read(dir_ / "i18n" / "es.json");
  const size_t at = es.find("  \"intro.a2\"");
  ASSERT_NE(at, std::string::npos);
  es.erase(at, es.find('\n', at) + 1 - at);
  Write(dir_ / "i18n" / "es.json", es);
  const std::string i18n = (dir_ / "i18n").string(), po = (dir_ / "es.po").string();
  ASSERT_EQ(Run({"strings", "export", "--lang", "es", "-o", po, "--i18n", i18n}), 0) << err_.str();
  ASSERT_EQ(Run({"strings", "import", po, "--i18n", i18n}), 0) << err_.str();
  EXPECT_EQ(Read(dir_ / "i18n" / "es.json"), es);

  std::vector<std::string> lint{"lint"};
  for (const char* doc : {"base", "common", "act0", "act1", "act2", "act3"})
    lint.push_back((content / "config" / (std::string(doc) + ".json")).string());
  lint.insert(lint.end(), {"--i18n", i18n, "--db", (content / "db").string()});
  EXPECT_EQ(Run(lint), 1) << out_.str() << err_.str();
  EXPECT_NE(out_.str().find("translation \"intro.a2\" is missing in \"es\""), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("1 finding "), std::string::npos) << out_.str();
}

// The shipped tables keep their placeholders (the test above finds nothing else); a table that
// loses one, or breaks a brace, is reported against the English text.
TEST_F(StringsTest, LintReportsATextWhosePlaceholdersDifferFromTheEnglishOne) {
  const fs::path content = SourceDir() / "content";
  fs::copy(content / "i18n", dir_ / "i18n", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const auto replace = [&](const std::string& language, const std::string& from, const std::string& to) {
    std::string table = Read(dir_ / "i18n" / (language + ".json"));
    const size_t at = table.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    table.replace(at, from.size(), to);
    Write(dir_ / "i18n" / (language + ".json"), table);
  };
  replace("es", "{1}", "{2}");
  replace("it", "Anno {0}", "Anno {0");
  std::vector<std::string> lint{"lint"};
  for (const char* doc : {"base", "common", "act0", "act1", "act2", "act3"})
    lint.push_back((content / "config" / (std::string(doc) + ".json")).string());
  lint.insert(lint.end(), {"--i18n", (dir_ / "i18n").string(), "--db", (content / "db").string()});
  EXPECT_EQ(Run(lint), 1) << out_.str() << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("es.json: translation \"save_failed\" lacks the placeholder {1} and has the placeholder {2} "
                     "that en.json lacks (en.json has {0}, {1})"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("it.json: translation \"play.year\" has a \"{\" that is never closed"), std::string::npos) << out;
  EXPECT_NE(out.find("2 findings"), std::string::npos) << out;
}

TEST_F(StringsTest, AFileWithKeysNoTableHasIsRefusedWhole) {
  SmallTables();
  const std::string before = Read(dir_ / "i18n" / "es.json");
  Write(dir_ / "es.po",
        "msgid \"\"\nmsgstr \"Language: es\\n\"\n\n"
        "msgctxt \"a\"\nmsgid \"one\"\nmsgstr \"UNO\"\n\n"    // a good change, not applied either
        "msgctxt \"zz.q\"\nmsgid \"?\"\nmsgstr \"?\"\n\n"     // line 8
        "msgid \"no key\"\nmsgstr \"sin clave\"\n\n"          // line 12
        "msgctxt \"a\"\nmsgid \"one\"\nmsgstr \"uno\"\n\n"    // line 15
        "#, fuzzy\nmsgctxt \"yy\"\nmsgid \"\"\nmsgstr \"\"\n");  // line 19, fuzzy but unknown all the same
  EXPECT_EQ(Run({"strings", "import", (dir_ / "es.po").string(), "--i18n", (dir_ / "i18n").string()}), 1);
  const std::string name = (dir_ / "es.po").string();
  const std::string err = err_.str();
  EXPECT_NE(err.find("nothing was imported"), std::string::npos) << err;
  EXPECT_NE(err.find(name + ":8: the key \"zz.q\" is in no translation table"), std::string::npos) << err;
  EXPECT_NE(err.find(name + ":12: an entry without msgctxt"), std::string::npos) << err;
  EXPECT_NE(err.find(name + ":15: the key \"a\" again (first on line 4)"), std::string::npos) << err;
  EXPECT_NE(err.find(name + ":19: the key \"yy\" is in no translation table"), std::string::npos) << err;
  EXPECT_EQ(Read(dir_ / "i18n" / "es.json"), before);
}

// A translation must keep its source text's placeholders, in any order, and hold no brace the
// game would not fill in; an entry that does not is refused like an unknown key, with the
// good entries of the file.
TEST_F(StringsTest, ATranslationWithOtherPlaceholdersThanItsSourceIsRefusedWhole) {
  struct Case {
    const char* what;
    const char* source;
    const char* translation;
    const char* fault;  // nullptr: imported
  };
  const Case cases[] = {
      {"the same", "Year {0}", "A\u00f1o {0}", nullptr},
      {"reordered", "{0} of {1}", "{1}: {0}", nullptr},
      {"named", "Heir: {legacy}.", "Heredero: {legacy}.", nullptr},
      {"none on either side", "one", "uno", nullptr},
      {"missing", "{0} of {1}", "{0}", "lacks the placeholder {1} (the source text has {0}, {1})"},
      {"extra", "Year {0}", "A\u00f1o {0} {1}", "has the placeholder {1} that the source text lacks"},
      {"renamed", "Heir: {legacy}.", "Heredero: {legado}.", "lacks the placeholder {legacy} and has the placeholder {legado}"},
      {"never closed", "Year {0}", "A\u00f1o {0", "has a \"{\" that is never closed"},
      {"closes nothing", "Year {0}", "A\u00f1o 0}", "has a \"}\" that closes no placeholder"},
      {"empty braces", "Year {0}", "A\u00f1o {0} {}", "has \"{}\", which is no placeholder"},
      {"spaces inside", "Year {0}", "A\u00f1o { 0 }", "has \"{ 0 }\", which is no placeholder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SmallTables();
    const std::string before = Read(dir_ / "i18n" / "es.json");
    Write(dir_ / "es.po", std::string("msgid \"\"\nmsgstr \"Language: es\\n\"\n\n") +
                              "msgctxt \"c\"\nmsgid \"three\"\nmsgstr \"TRES\"\n\n"  // good, not applied either
                              "msgctxt \"a\"\nmsgid \"" + c.source + "\"\nmsgstr \"" + c.translation + "\"\n\n"  // line 8
                              "#, fuzzy\nmsgctxt \"b\"\nmsgid \"{0}\"\nmsgstr \"\"\n");  // not imported, not checked
    const int code = Run({"strings", "import", (dir_ / "es.po").string(), "--i18n", (dir_ / "i18n").string()});
    if (!c.fault) {
      EXPECT_EQ(code, 0) << err_.str();
      EXPECT_NE(Read(dir_ / "i18n" / "es.json").find(c.translation), std::string::npos);
      continue;
    }
    EXPECT_EQ(code, 1);
    const std::string err = err_.str();
    EXPECT_NE(err.find((dir_ / "es.po").string() + ":8: the key \"a\": the translation " + c.fault), std::string::npos)
        << err;
    EXPECT_EQ(err.find(":5:"), std::string::npos) << "the good entry is not named";
    EXPECT_EQ(Read(dir_ / "i18n" / "es.json"), before);
  }
}

TEST(PoFile, TextsAreEscapedAndSplitAtLineBreaksAndReadBack) {
  struct Case {
    std::string text, field;
  };
  const Case cases[] = {
      {"plain", "msgstr \"plain\"\n"},
      {"", "msgstr \"\"\n"},
      {"say \"hi\"", "msgstr \"say \\\"hi\\\"\"\n"},
      {"C:\\path\\n", "msgstr \"C:\\\\path\\\\n\"\n"},
      {"tab\there\r", "msgstr \"tab\\there\\r\"\n"},
      {std::string("bell\x01\x7f", 6), "msgstr \"bell\\001\\177\"\n"},
      {"ends in a break\n", "msgstr \"ends in a break\\n\"\n"},
      {"two\nlines", "msgstr \"\"\n\"two\\n\"\n\"lines\"\n"},
      {"a\n\nb\n", "msgstr \"\"\n\"a\\n\"\n\"\\n\"\n\"b\\n\"\n"},
      {"«Kelo» — ¿sí? ñ €", "msgstr \"«Kelo» — ¿sí? ñ €\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(KeloTool::PoField("msgstr", c.text), c.field);
    const auto po = KeloTool::ReadPo("msgctxt \"k\"\nmsgid \"x\"\n" + c.field);
    ASSERT_EQ(po.entries.size(), 1u);
    EXPECT_EQ(po.entries[0].str, c.text);
  }
  // What other tools write: \x escapes, CRLF lines, a BOM, comments, continued msgctxt.
  const auto po = KeloTool::ReadPo("\xEF\xBB\xBF# translator\r\nmsgid \"\"\r\nmsgstr \"Language: es\\n\"\r\n\r\n"
                                   "#: somewhere\n#| msgid \"old\"\n#. note\n#, fuzzy, c-format\nmsgctxt \"a.\"\n\"q\"\n"
                                   "msgid \"x\"\nmsgstr \"\\x41\\102\"\n\n#~ msgctxt \"gone\"\n#~ msgid \"x\"\n");
  EXPECT_EQ(po.HeaderField("Language"), "es");
  ASSERT_EQ(po.entries.size(), 1u);
  EXPECT_EQ(po.entries[0].context, "a.q");
  EXPECT_EQ(po.entries[0].str, "AB");
  EXPECT_TRUE(po.entries[0].Fuzzy());
  EXPECT_EQ(po.entries[0].comments, std::vector<std::string>{"note"});
  EXPECT_EQ(po.entries[0].line, 5);
}

TEST(PoFile, FaultsNameTheirLine) {
  struct Case {
    std::string text;
    int line;
    std::string message;
  };
  const Case cases[] = {
      {"msgctxt \"a\"\nmsgid \"x\nmsgstr \"\"\n", 2, "no closing quote"},
      {"msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"\\q\"\n", 3, "unknown escape \\q"},
      {"msgctxt \"a\"\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[0] \"\"\n", 3, "plural forms"},
      {"\nmsgstr \"x\"\n", 2, "msgstr without its msgid"},
      {"msgctxt \"a\"\nmsgid \"x\"\n\n", 1, "msgid without msgstr"},
      {"msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"y\" z\n", 3, "text after the closing quote"},
      {"msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"\xC3(\"\n", 3, "not UTF-8"},
      {"msgid \"\"\nmsgstr \"\"\n\nmsgid \"\"\nmsgstr \"\"\n", 4, "a second header"},
      {"msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"\"\nfoo\n", 4, "not a PO line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      KeloTool::ReadPo(c.text);
      ADD_FAILURE() << "read without a fault";
    } catch (const KeloTool::PoError& e) {
      EXPECT_EQ(e.line, c.line);
      EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
  }
}

}  // namespace
