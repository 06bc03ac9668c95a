#include "runtime/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace ZeltUtility {
namespace {

spdlog::logger& Console() {
  // Not registered in spdlog's global registry: no name clash with other users of spdlog.
  static const std::shared_ptr<spdlog::logger> logger = [] {
    auto created = std::make_shared<spdlog::logger>(
        "kelo", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    created->set_pattern("%^[%H:%M:%S.%e] [%l]%$ %v");
    created->set_level(spdlog::level::info);
    created->flush_on(spdlog::level::warn);
    return created;
  }();
  return *logger;
}

struct CaptureRegistry {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
};

CaptureRegistry& Registry() {
  static CaptureRegistry registry;
  return registry;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Information:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      break;
  }
  return spdlog::level::err;
}

}  // namespace

void SetConsoleLevel(LogLevel lowest) {
  Console().set_level(ToSpdlog(lowest));
}

void Log(LogLevel level, std::string_view message) {
  {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    for (LogCapture* capture : registry.captures) {
      capture->entries_.push_back({level, std::string(message)});
    }
  }
  // The string_view overload logs the payload as it is, without formatting.
  Console().log(ToSpdlog(level), spdlog::string_view_t(message.data(), message.size()));
}

LogCapture::LogCapture() {
  auto& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& registry = Registry();
  std::lock_guard lock(registry.mutex);
  std::erase(registry.captures, this);
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
  std::lock_guard lock(Registry().mutex);
  return entries_;
}

std::size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(Registry().mutex);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(fragment) != std::string::npos;
      }));
}

void LogCapture::Clear() {
  std::lock_guard lock(Registry().mutex);
  entries_.clear();
}

}  // namespace ZeltUtility
