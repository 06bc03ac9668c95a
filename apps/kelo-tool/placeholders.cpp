#include "placeholders.h"

#include <algorithm>
#include <iterator>

namespace KeloTool {

namespace {

bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

std::string Listed(const std::vector<std::string>& names, const char* separator = ", ") {
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : separator) + name;
  return out;
}

}  // namespace

Placeholders FindPlaceholders(std::string_view text) {
  Placeholders found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '}') {
      found.faults.push_back("has a \"}\" that closes no placeholder");
      continue;
    }
    if (text[i] != '{') continue;
    const std::size_t end = text.find_first_of("{}", i + 1);
    if (end == std::string_view::npos || text[end] == '{') {
      found.faults.push_back("has a \"{\" that is never closed");
      continue;
    }
    const std::string_view name = text.substr(i + 1, end - i - 1);
    if (name.empty() || !std::all_of(name.begin(), name.end(), NameCharacter))
      found.faults.push_back("has \"" + std::string(text.substr(i, end - i + 1)) + "\", which is no placeholder");
    else
      found.names.insert(std::string(text.substr(i, end - i + 1)));
    i = end;
  }
  return found;
}

std::string PlaceholderMismatch(std::string_view source, std::string_view translation, const std::string& sourceName) {
  const Placeholders want = FindPlaceholders(source), have = FindPlaceholders(translation);
  if (!have.faults.empty()) return Listed(have.faults, " and ");
  // A broken source is the source's fault, told where the source itself is checked.
  if (!want.faults.empty()) return "";
  std::vector<std::string> missing, extra;
  std::set_difference(want.names.begin(), want.names.end(), have.names.begin(), have.names.end(),
                      std::back_inserter(missing));
  std::set_difference(have.names.begin(), have.names.end(), want.names.begin(), want.names.end(),
                      std::back_inserter(extra));
  std::string out;
  if (!missing.empty()) out = "lacks the placeholder" + std::string(missing.size() > 1 ? "s " : " ") + Listed(missing);
  if (!extra.empty())
    out += (out.empty() ? "" : " and ") + std::string("has the placeholder") + (extra.size() > 1 ? "s " : " ") +
           Listed(extra) + " that " + sourceName + " lacks";
  if (!out.empty()) {
    const std::vector<std::string> sourceNames(want.names.begin(), want.names.end());
    out += " (" + sourceName + " has " + (sourceNames.empty() ? std::string("none") : Listed(sourceNames)) + ")";
  }
  return out;
}

}  // namespace KeloTool
