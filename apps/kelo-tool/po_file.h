// Gettext PO files: the form translators' tools read and write.
//
// Only what a flat translation table needs is supported: one entry per key, the key as
// msgctxt, the source text as msgid, the translation as msgstr, translator and extracted
// comments, and flags ("#, fuzzy"). Plural forms are refused; obsolete entries ("#~") and
// previous-text comments ("#|") are read and dropped, as translators' tools leave them behind.
//
// Text is UTF-8 throughout. Strings are written with gettext's escapes (\\ \" \n \t \r \a
// \b \f \v, other control characters in octal); a text with line breaks is written as an
// empty first line followed by one quoted line per line of the text, each ending in its \n,
// the way gettext's own tools do, so a translator sees the lines as they are.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace KeloTool {

struct PoEntry {
  std::vector<std::string> comments;           // "#." lines, without the marker
  std::vector<std::string> flags;              // from "#," lines: "fuzzy", ...
  bool hasContext = false;
  std::string context;                         // msgctxt
  std::string id;                              // msgid
  std::string str;                             // msgstr
  int line = 0;                                // where the entry starts (1-based); 0 when built
  bool Fuzzy() const;
};

struct PoFile {
  std::vector<std::string> headerComments;     // "# " lines before the header entry
  std::string header;                          // the msgstr of the entry with an empty msgid
  std::vector<PoEntry> entries;                // in file order, the header entry excluded
  // A field of the header ("Language", "Content-Type"), or empty.
  std::string HeaderField(std::string_view name) const;
};

// A file that is not a PO file this tool can read: `line` is where (1-based), 0 for the
// whole file. what() is "<line>: <message>" or the message alone.
class PoError : public std::runtime_error {
 public:
  PoError(int line, const std::string& message);
  int line;
  std::string message;
};

// `text` as a quoted PO string (without line splitting).
std::string PoQuote(std::string_view text);
// The keyword and its string, split at line breaks as described above; ends with "\n".
std::string PoField(std::string_view keyword, std::string_view text);
// The whole file.
std::string WritePo(const PoFile& file);
// Parses `text`. Throws PoError naming the line of the first fault: an unknown keyword, a
// string without its closing quote, an unknown escape, a field out of order or repeated,
// plural forms, bytes that are not UTF-8.
PoFile ReadPo(std::string_view text);

}  // namespace KeloTool
