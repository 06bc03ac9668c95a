#include "po_file.h"

#include <algorithm>
#include <optional>

namespace KeloTool {

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8Length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  unsigned min = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, min = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, min = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, min = 0x10000;
  else return 0;
  if (i + length > text.size()) return 0;
  unsigned code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool ValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8Length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of one quoted string that makes up the whole of `s` (after trimming).
std::string Unquote(std::string_view s, int line) {
  s = Trim(s);
  if (s.size() < 2 || s.front() != '"') throw PoError(line, "expected a quoted string");
  std::string out;
  size_t i = 1;
  for (;; ++i) {
    if (i >= s.size()) throw PoError(line, "the string has no closing quote");
    const char c = s[i];
    if (c == '"') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) throw PoError(line, "the string has no closing quote");
    const char e = s[i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '\\': case '"': case '\'': case '?': out += e; break;
      case 'x': {
        int value = 0, digits = 0;
        while (i + 1 < s.size() && HexValue(s[i + 1]) >= 0 && digits < 2) value = value * 16 + HexValue(s[++i]), ++digits;
        if (digits == 0) throw PoError(line, "\\x without hexadecimal digits");
        out += static_cast<char>(value);
        break;
      }
      default:
        if (IsOctal(e)) {
          int value = e - '0';
          for (int digits = 1; digits < 3 && i + 1 < s.size() && IsOctal(s[i + 1]); ++digits) value = value * 8 + (s[++i] - '0');
          if (value > 0xFF) throw PoError(line, "octal escape beyond a byte");
          out += static_cast<char>(value);
        } else {
          throw PoError(line, std::string("unknown escape \\") + e);
        }
    }
  }
  if (!Trim(s.substr(i + 1)).empty()) throw PoError(line, "text after the closing quote");
  return out;
}

enum class Field { None, Context, Id, Str };

struct Pending {
  PoEntry entry;
  std::vector<std::string> translatorComments;
  bool hasId = false, hasStr = false;
  Field last = Field::None;
  bool Started() const { return entry.hasContext || hasId; }
};

}  // namespace

bool PoEntry::Fuzzy() const { return std::find(flags.begin(), flags.end(), "fuzzy") != flags.end(); }

std::string PoFile::HeaderField(std::string_view name) const {
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find('\n', start);
    if (end == std::string::npos) end = header.size();
    const std::string_view line(header.data() + start, end - start);
    if (StartsWith(line, name) && line.size() > name.size() && line[name.size()] == ':')
      return std::string(Trim(line.substr(name.size() + 1)));
    start = end + 1;
  }
  return {};
}

PoError::PoError(int line_, const std::string& message_)
    : std::runtime_error(line_ > 0 ? std::to_string(line_) + ": " + message_ : message_), line(line_), message(message_) {}

std::string PoQuote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\v': out += "\\v"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          const auto u = static_cast<unsigned char>(c);
          out += '\\';
          out += static_cast<char>('0' + (u >> 6));
          out += static_cast<char>('0' + ((u >> 3) & 7));
          out += static_cast<char>('0' + (u & 7));
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string PoField(std::string_view keyword, std::string_view text) {
  std::string out(keyword);
  const size_t newline = text.find('\n');
  if (newline == std::string_view::npos || newline + 1 == text.size()) return out + " " + PoQuote(text) + "\n";
  out += " \"\"\n";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    out += PoQuote(text.substr(start, end - start)) + "\n";
    start = end;
  }
  return out;
}

std::string WritePo(const PoFile& file) {
  std::string out;
  for (const auto& c : file.headerComments) out += c.empty() ? "#\n" : "# " + c + "\n";
  out += "msgid \"\"\n" + PoField("msgstr", file.header);
  for (const auto& e : file.entries) {
    out += "\n";
    for (const auto& c : e.comments) out += "#. " + c + "\n";
    if (!e.flags.empty()) {
      out += "#,";
      for (size_t i = 0; i < e.flags.size(); ++i) out += (i ? ", " : " ") + e.flags[i];
      out += "\n";
    }
    if (e.hasContext) out += PoField("msgctxt", e.context);
    out += PoField("msgid", e.id) + PoField("msgstr", e.str);
  }
  return out;
}

PoFile ReadPo(std::string_view text) {
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  PoFile file;
  bool headerSeen = false;
  Pending cur;

  auto finish = [&] {
    if (!cur.Started()) {
      cur.entry.line = 0;  // comments alone (a file's closing remarks) belong to no entry
      return;
    }
    if (!cur.hasId) throw PoError(cur.entry.line, "msgctxt without msgid");
    if (!cur.hasStr) throw PoError(cur.entry.line, "msgid without msgstr");
    if (cur.entry.id.empty() && !cur.entry.hasContext) {
      if (headerSeen) throw PoError(cur.entry.line, "a second header entry (empty msgid)");
      headerSeen = true;
      file.header = cur.entry.str;
      file.headerComments = cur.translatorComments;
    } else {
      file.entries.push_back(std::move(cur.entry));
    }
    cur = Pending{};
  };
  auto keyword = [&](std::string_view line, std::string_view word) {
    return StartsWith(line, word) && (line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t' ||
                                      line[word.size()] == '"');
  };

  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!ValidUtf8(line)) throw PoError(number, "the line is not UTF-8");
    const std::string_view trimmed = Trim(line);
    const auto begin = [&] {
      if (!cur.Started() && cur.entry.line == 0) cur.entry.line = number;
    };

    if (trimmed.empty()) {
      if (cur.Started()) finish();
    } else if (trimmed[0] == '#') {
      if (cur.hasStr) finish();
      else if (cur.Started()) throw PoError(number, "a comment inside an entry");
      if (StartsWith(trimmed, "#~")) {
        // an obsolete entry, kept by translators' tools: not part of the file's entries
      } else if (StartsWith(trimmed, "#|") || StartsWith(trimmed, "#:")) {
        begin();  // previous texts and source references: nothing this tool uses
      } else if (StartsWith(trimmed, "#.")) {
        begin();
        cur.entry.comments.emplace_back(Trim(trimmed.substr(2)));
      } else if (StartsWith(trimmed, "#,")) {
        begin();
        std::string_view flags = trimmed.substr(2);
        while (!flags.empty()) {
          const size_t comma = std::min(flags.find(','), flags.size());
          if (const auto flag = Trim(flags.substr(0, comma)); !flag.empty()) cur.entry.flags.emplace_back(flag);
          flags.remove_prefix(std::min(comma + 1, flags.size()));
        }
      } else {
        begin();
        std::string_view comment = trimmed.substr(1);
        if (!comment.empty() && comment[0] == ' ') comment.remove_prefix(1);
        cur.translatorComments.emplace_back(comment);
      }
    } else if (trimmed[0] == '"') {
      const std::string piece = Unquote(trimmed, number);
      switch (cur.last) {
        case Field::Context: cur.entry.context += piece; break;
        case Field::Id: cur.entry.id += piece; break;
        case Field::Str: cur.entry.str += piece; break;
        case Field::None: throw PoError(number, "a string outside msgctxt, msgid or msgstr");
      }
    } else if (keyword(trimmed, "msgid_plural") || StartsWith(trimmed, "msgstr[")) {
      throw PoError(number, "plural forms are not used by the translation tables");
    } else if (keyword(trimmed, "msgctxt")) {
      if (cur.hasStr) finish();
      if (cur.Started()) throw PoError(number, "msgctxt after msgid");
      begin();
      cur.entry.hasContext = true;
      cur.entry.context = Unquote(trimmed.substr(7), number);
      cur.last = Field::Context;
    } else if (keyword(trimmed, "msgid")) {
      if (cur.hasStr) finish();
      if (cur.hasId) throw PoError(number, "msgid without msgstr before it");
      begin();
      cur.hasId = true;
      cur.entry.id = Unquote(trimmed.substr(5), number);
      cur.last = Field::Id;
    } else if (keyword(trimmed, "msgstr")) {
      if (!cur.hasId || cur.hasStr) throw PoError(number, "msgstr without its msgid");
      cur.hasStr = true;
      cur.entry.str = Unquote(trimmed.substr(6), number);
      cur.last = Field::Str;
    } else {
      throw PoError(number, "not a PO line: " + std::string(trimmed.substr(0, 40)));
    }
  }
  finish();
  return file;
}

}  // namespace KeloTool
