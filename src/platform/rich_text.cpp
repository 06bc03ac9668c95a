/*
 * Turns marked-up text into styled runs and the runs into measured lines. ParseRichText() keeps a
 * stack of open tags and ends a run when a tag is met; LayoutText() splits the runs into words,
 * spaces and line breaks and fills lines greedily up to a width, measuring through the caller's
 * function. PlainText() joins the laid-out lines again. Style and alignment travel with the text
 * from run to token, so one word may hold several styles and still wrap as a whole.
 */
#include "platform/rich_text.h"

#include <algorithm>

namespace Kelo::Platform {

namespace {

enum class TagKind { Bold, Color, Align };

struct OpenTag {
  TagKind kind;
  std::optional<Color> color;
  TextAlign align = TextAlign::Left;
};

struct ParsedTag {
  bool closing = false;
  OpenTag tag;
};

// Reads what stands between < and >. Null means an unknown tag or a bad colour or alignment, and
// the caller then keeps the text as written. Matching is exact: <B> is not a tag.
std::optional<ParsedTag> ParseTag(std::string_view body) {
  ParsedTag result;
  if (body.starts_with('/')) {
    result.closing = true;
    body.remove_prefix(1);
    if (body == "b")
      result.tag.kind = TagKind::Bold;
    else if (body == "color")
      result.tag.kind = TagKind::Color;
    else if (body == "align")
      result.tag.kind = TagKind::Align;
    else
      return std::nullopt;
    return result;
  }
  if (body == "b") {
    result.tag.kind = TagKind::Bold;
    return result;
  }
  if (body.starts_with("color=")) {
    auto color = Color::FromHex(body.substr(6));
    if (!color) return std::nullopt;
    result.tag = {TagKind::Color, color, TextAlign::Left};
    return result;
  }
  if (body.starts_with("align=")) {
    const std::string_view value = body.substr(6);
    result.tag.kind = TagKind::Align;
    if (value == "left")
      result.tag.align = TextAlign::Left;
    else if (value == "center")
      result.tag.align = TextAlign::Center;
    else if (value == "right")
      result.tag.align = TextAlign::Right;
    else
      return std::nullopt;
    return result;
  }
  return std::nullopt;
}

struct StyleState {
  std::vector<OpenTag> stack;

  // Later tags overwrite earlier ones, so the innermost open colour wins and the outer one returns
  // when it is closed.
  TextStyle Style() const {
    TextStyle s;
    for (const OpenTag& t : stack) {
      if (t.kind == TagKind::Bold) s.bold = true;
      if (t.kind == TagKind::Color) s.color = t.color;
    }
    return s;
  }
  std::optional<TextAlign> Align() const {
    std::optional<TextAlign> a;
    for (const OpenTag& t : stack)
      if (t.kind == TagKind::Align) a = t.align;
    return a;
  }
  // Removes the innermost open tag of this kind even when others were opened after it: in
  // <b><color=#FF0000></b> the colour stays on. With none open it does nothing.
  void Close(TagKind kind) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (it->kind == kind) {
        // A reverse iterator's base() points one element past the one it refers to; stepping on by
        // one first makes it point at the tag itself.
        stack.erase(std::next(it).base());
        return;
      }
  }
};

// Goes by the lead byte alone: 0xE2 gives 3. A stray continuation byte counts as 1 and a sequence
// cut off by the end is shortened. `at` must lie inside the text; the result is then at least 1,
// so a loop stepping by it ends.
size_t Utf8Length(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t n = lead < 0x80           ? 1
             : (lead >> 5) == 0x6  ? 2
             : (lead >> 4) == 0xE  ? 3
             : (lead >> 3) == 0x1E ? 4
                                   : 1;
  return std::min(n, text.size() - at);
}

// One unit of layout: a word (possibly in several styles), a run of spaces, or a line break.
struct Token {
  enum class Kind { Word, Space, Break } kind;
  std::vector<TextRun> parts;
};

std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> tokens;
  auto append = [&](Token::Kind kind, const TextRun& run, std::string_view text) {
    // Text of the same kind joins the last token even across runs, so a word whose colour changes
    // in the middle stays one word. Breaks never join: two newlines in a row make an empty line.
    if (tokens.empty() || tokens.back().kind != kind || kind == Token::Kind::Break)
      tokens.push_back({kind, {}});
    auto& parts = tokens.back().parts;
    if (!parts.empty() && parts.back().style == run.style && parts.back().align == run.align)
      parts.back().text += text;
    else
      parts.push_back({std::string(text), run.style, run.align});
  };
  for (const TextRun& run : runs) {
    const std::string_view text = run.text;
    size_t i = 0;
    while (i < text.size()) {
      const char ch = text[i];
      if (ch == '\n') {
        append(Token::Kind::Break, run, "");
        ++i;
        continue;
      }
      const bool space = ch == ' ' || ch == '\t';
      size_t j = i;
      while (j < text.size() && text[j] != '\n' && ((text[j] == ' ' || text[j] == '\t') == space))
        ++j;
      append(space ? Token::Kind::Space : Token::Kind::Word, run, text.substr(i, j - i));
      i = j;
    }
  }
  return tokens;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view source, bool rich) {
  std::vector<TextRun> runs;
  if (!rich) {
    if (!source.empty()) runs.push_back({std::string(source), {}, std::nullopt});
    return runs;
  }
  StyleState state;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    runs.push_back({pending, state.Style(), state.Align()});
    pending.clear();
  };
  size_t i = 0;
  while (i < source.size()) {
    if (source[i] == '<') {
      const size_t close = source.find('>', i + 1);
      if (close != std::string_view::npos) {
        if (auto tag = ParseTag(source.substr(i + 1, close - i - 1))) {
          flush();
          if (tag->closing)
            state.Close(tag->tag.kind);
          else
            state.stack.push_back(tag->tag);
          i = close + 1;
          continue;
        }
      }
    }
    // A < that opens no known tag is kept as text and the search goes on one character later, so
    // in a<<b> the second < still opens bold.
    pending += source[i];
    ++i;
  }
  flush();
  return runs;
}

// A maxWidth of 0 or less turns wrapping off. Empty input gives no lines, and a newline at the
// very end adds no empty line after it.
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float maxWidth,
                                 const MeasureText& measure) {
  std::vector<TextLine> lines;
  TextLine line;
  bool lineStarted = false;
  std::optional<TextAlign> currentAlign = runs.empty() ? std::nullopt : runs.front().align;

  auto addPiece = [&](const TextRun& part, float width) {
    if (!lineStarted) {
      line.align = part.align;
      lineStarted = true;
    }
    if (!line.pieces.empty() && line.pieces.back().style == part.style) {
      // A run is drawn as one string, and a string is wider than the sum of its words at small
      // sizes (each measure rounds its advances): measure it whole again.
      TextPiece& piece = line.pieces.back();
      piece.text += part.text;
      const float whole = measure(piece.text, piece.style);
      // `width` is taken off here because the end of the function adds it again. If a piece of 20
      // gains a word of 11 and measures 30 whole, the line grows by 10.
      line.width += whole - piece.width - width;
      piece.width = whole;
    } else {
      line.pieces.push_back({part.text, part.style, line.width, width});
    }
    line.width += width;
  };
  auto endLine = [&] {
    if (!lineStarted) line.align = currentAlign;
    lines.push_back(std::move(line));
    line = {};
    lineStarted = false;
  };
  auto measureToken = [&](const Token& t) {
    float w = 0;
    for (const TextRun& part : t.parts) w += measure(part.text, part.style);
    return w;
  };
  auto addToken = [&](const Token& t) {
    for (const TextRun& part : t.parts) addPiece(part, measure(part.text, part.style));
  };

  const Token* pendingSpace = nullptr;
  for (const Token& token : Tokenize(runs)) {
    if (!token.parts.empty()) currentAlign = token.parts.front().align;
    switch (token.kind) {
      case Token::Kind::Break:
        endLine();
        pendingSpace = nullptr;
        continue;
      case Token::Kind::Space:
        // Held back until a word follows, so spaces before a newline or at the end are dropped.
        pendingSpace = &token;
        continue;
      case Token::Kind::Word:
        break;
    }
    const float wordWidth = measureToken(token);
    const float spaceWidth = pendingSpace ? measureToken(*pendingSpace) : 0;
    if (lineStarted && maxWidth > 0 && line.width + spaceWidth + wordWidth > maxWidth) {
      endLine();  // wrap: the space at the break is dropped
    } else if (pendingSpace) {
      addToken(*pendingSpace);  // between words, or the indentation of a paragraph
    }
    pendingSpace = nullptr;
    if (maxWidth > 0 && line.width + wordWidth > maxWidth) {
      // Wider than a whole line: break between characters.
      for (const TextRun& part : token.parts) {
        size_t i = 0;
        while (i < part.text.size()) {
          const size_t n = Utf8Length(part.text, i);
          const TextRun piece{part.text.substr(i, n), part.style, part.align};
          const float w = measure(piece.text, piece.style);
          // A line not yet started is not ended here, so a character wider than maxWidth still
          // gets placed, alone on its line.
          if (lineStarted && line.width + w > maxWidth) endLine();
          addPiece(piece, w);
          i += n;
        }
      }
      continue;
    }
    addToken(token);
  }
  if (lineStarted) endLine();
  return lines;
}

std::string PlainText(const std::vector<TextLine>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // A wrapped line gets a newline too, in place of any space dropped there.
    if (i) out += '\n';
    for (const TextPiece& p : lines[i].pieces) out += p.text;
  }
  return out;
}

}  // namespace Kelo::Platform
