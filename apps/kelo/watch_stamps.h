// Noticing content files that change while the game runs: each file's stamp (modification time
// and size) is read a few times a second and compared with the last reading; a change is handed
// on only once the files have been quiet for a while, because an editor saving one file often
// writes it several times (a truncate, the text, a rename, a touch) and a half-written document
// must not be read as broken.
//
// Polling rather than inotify: it needs nothing of the platform, sees files replaced by a rename
// the same way as files written in place, and its test drives it with a clock of its own.
// Thread: Poll and TakeChanges may be called from any thread; Start runs Poll on a worker thread
// of its own until the watcher is destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace KeloApp {

struct FileStamp {
  std::filesystem::file_time_type modified{};
  std::uintmax_t size = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

using StampMap = std::map<std::filesystem::path, FileStamp>;

// The stamps of every regular file under each root (a root may also be one file); roots and
// files that cannot be read are left out, so a file being replaced shows as removed, then added.
StampMap ReadStamps(const std::vector<std::filesystem::path>& roots);

// The files added, removed or changed from `before` to `after`, in path order.
std::vector<std::filesystem::path> ChangedFiles(const StampMap& before, const StampMap& after);

class ContentWatcher {
 public:
  struct Timing {
    double pollMs = 200;   // between two readings of the stamps (Start's worker)
    double quietMs = 350;  // a change is handed on once no file changed for this long
  };

  // Reads the roots' stamps now: what is there now is the baseline, not a change.
  ContentWatcher(std::vector<std::filesystem::path> roots, Timing timing);
  explicit ContentWatcher(std::vector<std::filesystem::path> roots)
      : ContentWatcher(std::move(roots), Timing{}) {}
  // Stops and joins the worker, if started.
  ~ContentWatcher();
  ContentWatcher(const ContentWatcher&) = delete;
  ContentWatcher& operator=(const ContentWatcher&) = delete;

  // Reads the stamps once at `nowMs` (any steadily growing clock in ms): the files changed
  // since the last reading join the pending set, and when nothing has changed for quietMs the
  // pending set becomes ready.
  void Poll(double nowMs);
  // Polls every pollMs on a worker thread, on the steady clock. At most once.
  void Start();

  // The files of every ready set since the last call, in path order; empty when none is ready.
  std::vector<std::filesystem::path> TakeChanges();

 private:
  std::vector<std::filesystem::path> roots_;
  Timing timing_;
  std::mutex mutex_;  // guards everything below
  StampMap stamps_;
  std::set<std::filesystem::path> pending_, ready_;
  double lastChangeMs_ = 0;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace KeloApp
