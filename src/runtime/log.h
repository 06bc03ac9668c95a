// Logging: the game's three levels, to the console.
//
// Messages are plain texts, logged exactly as given: no format-string interpretation, so a
// message carrying "{0}" or "%" from content is printed as it stands. Build the text first
// (fmt::format, concatenation) when it needs values. Output goes to standard error through
// spdlog, leaving standard output to tools that print results there.
//
// Thread: every function here may be called from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ZeltUtility {

enum class LogLevel { Information, Warning, Error };

void Log(LogLevel level, std::string_view message);
inline void LogInformation(std::string_view message) {
  Log(LogLevel::Information, message);
}
inline void LogWarning(std::string_view message) {
  Log(LogLevel::Warning, message);
}
inline void LogError(std::string_view message) {
  Log(LogLevel::Error, message);
}

// The lowest level written to the console from now on (Information until changed); captures
// still record every message. For a front-end whose screen is the console (the terminal game),
// which keeps the information and warnings off its screen unless asked for them.
void SetConsoleLevel(LogLevel lowest);

// Records every message logged while it is alive (from any thread), in order, in addition to
// the console output. Several captures may be alive at once; each sees every message.
// Meant for tests asserting what was logged. Not copyable; destroy it on any thread.
class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
    bool operator==(const Entry&) const = default;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Entry> Entries() const;
  // How many entries of `level` contain `fragment` (every entry of the level when empty).
  std::size_t Count(LogLevel level, std::string_view fragment = {}) const;
  void Clear();

 private:
  friend void Log(LogLevel, std::string_view);
  std::vector<Entry> entries_;  // guarded by the capture registry's mutex
};

}  // namespace ZeltUtility
