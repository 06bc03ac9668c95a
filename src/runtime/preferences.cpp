#include "runtime/preferences.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "reflect/json_depth.h"
#include "runtime/app_folders.h"
#include "runtime/atomic_file.h"
#include "runtime/log.h"

namespace ZeltUtility {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

std::filesystem::path Preferences::DefaultFile() {
  return PreferencesFolder() / kFileName;
}

Preferences& Preferences::Shared() {
  static Preferences shared(DefaultFile());
  return shared;
}

void Preferences::Load() {
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;

  std::ifstream in(file_, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || in.bad() || std::filesystem::is_directory(file_, error)) {
    LogWarning("Cannot read the preferences file \"" + file_.string() + "\" (" +
               std::strerror(errno) + "); using defaults.");
    return;
  }

  std::string problem = JsonDepthProblem(text);
  try {
    if (!problem.empty()) throw std::runtime_error(problem);
    auto parsed = nlohmann::ordered_json::parse(text);
    if (parsed.is_object()) {
      values_ = std::move(parsed);
      return;
    }
    problem = "not a JSON object";
  } catch (const std::exception& e) {  // parse_error, out_of_range for a number too large, depth
    problem = e.what();
  }

  std::filesystem::path aside = file_;
  aside += ".corrupt";
  std::filesystem::rename(file_, aside, error);
  if (error) {
    LogWarning("The preferences file \"" + file_.string() + "\" is damaged (" + problem +
               ") and could not be set aside (" + error.message() + "); using defaults.");
  } else {
    LogWarning("The preferences file \"" + file_.string() + "\" is damaged (" + problem +
               "); it was moved to \"" + aside.string() + "\" and defaults are used.");
  }
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    return value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
               ? static_cast<int>(value)
               : defaultValue;
  }
  if (it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
               ? static_cast<int>(value)
               : defaultValue;
  }
  return defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return defaultValue;
  const double value = it->get<double>();
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return defaultValue;
  }
  return static_cast<float>(value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}

void Preferences::SetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
}

void Preferences::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    throw std::invalid_argument("Preferences::SetFloat: \"" + std::string(key) +
                                "\" must be finite");
  }
  values_[std::string(key)] = value;
}

bool Preferences::HasKey(std::string_view key) const {
  return values_.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
  values_.erase(std::string(key));
}

void Preferences::Save() const {
  WriteFileAtomically(file_, values_.dump(2) + "\n", 0600);
}

}  // namespace ZeltUtility
