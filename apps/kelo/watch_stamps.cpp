/*
 * Finds changed files by comparing stamp readings and holds them back until the files are quiet.
 * Poll moves a file from the stamps' difference into pending_, and from there into ready_, which
 * TakeChanges empties. Start runs Poll on a worker, so the mutex guards these sets between that
 * thread and the caller.
 */
#include "watch_stamps.h"

#include <chrono>
#include <system_error>

namespace KeloApp {

namespace fs = std::filesystem;

namespace {

void AddStamp(const fs::path& file, StampMap& out) {
  std::error_code error;
  FileStamp stamp;
  stamp.modified = fs::last_write_time(file, error);
  // A file can vanish between being listed and being read; it is then left out instead of
  // throwing.
  if (error) return;
  stamp.size = fs::file_size(file, error);
  if (error) return;
  out[file] = stamp;
}

}  // namespace

StampMap ReadStamps(const std::vector<fs::path>& roots) {
  StampMap stamps;
  for (const auto& root : roots) {
    std::error_code error;
    if (fs::is_regular_file(root, error)) {
      AddStamp(root, stamps);
      continue;
    }
    if (!fs::is_directory(root, error)) continue;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
      if (it->is_regular_file(error)) AddStamp(it->path(), stamps);
  }
  return stamps;
}

std::vector<fs::path> ChangedFiles(const StampMap& before, const StampMap& after) {
  std::vector<fs::path> changed;
  auto b = before.begin();
  auto a = after.begin();
  // Both maps are in path order: one merge walk finds the added, removed and changed.
  while (b != before.end() || a != after.end()) {
    // With a and b before, b and c after: a is removed, b is compared by stamp, c is added.
    if (a == after.end() || (b != before.end() && b->first < a->first)) {
      changed.push_back((b++)->first);
    } else if (b == before.end() || a->first < b->first) {
      changed.push_back((a++)->first);
    } else {
      if (!(a->second == b->second)) changed.push_back(a->first);
      ++a;
      ++b;
    }
  }
  return changed;
}

ContentWatcher::ContentWatcher(std::vector<fs::path> roots, Timing timing)
    : roots_(std::move(roots)), timing_(timing), stamps_(ReadStamps(roots_)) {}

ContentWatcher::~ContentWatcher() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void ContentWatcher::Poll(double nowMs) {
  StampMap now = ReadStamps(roots_);  // the file system is read outside the lock
  std::lock_guard lock(mutex_);
  const auto changed = ChangedFiles(stamps_, now);
  stamps_ = std::move(now);
  if (!changed.empty()) {
    pending_.insert(changed.begin(), changed.end());
    // Each change restarts the wait. With quietMs 350 and polls every 200 ms, a change seen at 200
    // is still held at 400 and ready at 600.
    lastChangeMs_ = nowMs;
    return;
  }
  if (!pending_.empty() && nowMs - lastChangeMs_ >= timing_.quietMs) {
    ready_.merge(pending_);
    // merge leaves behind paths that ready_ already holds, so the rest is cleared here.
    pending_.clear();
  }
}

void ContentWatcher::Start() {
  if (worker_.joinable()) return;
  worker_ = std::thread([this] {
    const auto start = std::chrono::steady_clock::now();
    const auto step = std::chrono::duration<double, std::milli>(timing_.pollMs);
    // Short sleeps, so that the destructor never waits a whole poll interval.
    const auto nap = std::chrono::milliseconds(20);
    auto next = start;
    while (!stop_) {
      if (std::chrono::steady_clock::now() >= next) {
        Poll(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Stepping from the planned time, not from now, keeps the duration of a poll from
        // stretching the interval.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
      }
      std::this_thread::sleep_for(nap);
    }
  });
}

std::vector<fs::path> ContentWatcher::TakeChanges() {
  std::lock_guard lock(mutex_);
  std::vector<fs::path> out(ready_.begin(), ready_.end());
  ready_.clear();
  return out;
}

}  // namespace KeloApp
