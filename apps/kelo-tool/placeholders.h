// The placeholders of a translated text: the words in braces that the game fills in — "{0}",
// "{1}" with numbers or names, "{mascot}" with a token's translation. The game replaces them
// as they stand and has no escape for a brace, so a brace that opens or closes no placeholder
// ("{0", "0}", "{}", "{ 0 }") is a mistake in the text: it would show as it is, or swallow the
// text up to the next closing brace.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace KeloTool {

struct Placeholders {
  std::set<std::string> names;      // with their braces: "{0}", "{mascot}"
  std::vector<std::string> faults;  // per malformed brace, in text order: "has a \"{\" that is never closed"
};

// A placeholder's name is letters, digits, "_" and "." between one "{" and the next "}".
Placeholders FindPlaceholders(std::string_view text);

// What is wrong with `translation` against its `source` text, said of the translation ("lacks
// the placeholder {1} (the source text has {0}, {1})"): its malformed braces, or else the
// placeholders it lacks or adds (their order may differ). Empty when nothing is, and when the
// source itself has a malformed brace (nothing to compare with).
// `sourceName` names the source in the message.
std::string PlaceholderMismatch(std::string_view source, std::string_view translation,
                                const std::string& sourceName = "the source text");

}  // namespace KeloTool
