#include "runtime/asset_catalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#if __has_include(<linux/openat2.h>) && defined(SYS_openat2)
#include <linux/openat2.h>
#define KELO_HAS_OPENAT2 1
#else
#define KELO_HAS_OPENAT2 0
#endif

#include <nlohmann/json.hpp>

#include "reflect/json_depth.h"
#include "runtime/app_folders.h"

namespace ZeltUtility {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string CheckedInternalId(const Json& value, const fs::path& index, const std::string& place) {
  if (!value.is_string()) {
    throw AssetCatalogueError(index.string() + ": " + place + ": expected a path text");
  }
  const std::string text = value.get<std::string>();
  const fs::path path(text);
  if (text.empty() || path.has_root_path()) {
    throw AssetCatalogueError(index.string() + ": " + place + ": \"" + text +
                              "\" must be a path relative to the asset root");
  }
  for (const auto& part : path) {
    if (part == "..") {
      throw AssetCatalogueError(index.string() + ": " + place + ": \"" + text +
                                "\" leaves the asset root");
    }
  }
  return text;
}

// True when `inner` is `outer` or lies below it; both already canonical.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  auto [outerEnd, innerAt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return outerEnd == outer.end();
}

// Non-blocking so that opening a FIFO found under a root returns at once (it is then refused
// as not a file); no effect on a regular file's reads.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

class Descriptor {
 public:
  explicit Descriptor(int fd) noexcept : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

std::string CannotRead(const AssetLocation& location) {
  return "cannot read \"" + location.File().string() + "\"";
}

// The whole of the open file `fd` into `text`: its size as fstat gives it, in as few reads as
// the kernel allows. A file that shrinks while it is read fails.
bool ReadOpened(int fd, const AssetLocation& location, std::string& text, std::string& error) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = CannotRead(location);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "\"" + location.File().string() + "\" is not a file";
    return false;
  }
  // std::string has no way to grow without writing (resize_and_overwrite comes with C++23),
  // so the buffer is zero-filled before the read fills it.
  const auto size = static_cast<std::size_t>(info.st_size);
  text.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, text.data() + done, size - done);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  if (done != size) {
    text.clear();
    error = CannotRead(location);
    return false;
  }
  return true;
}

// The file at `relative` under the folder `rootFd`, opened only if every step of its path
// stays beneath that folder; -1 with errno set otherwise.
int OpenBeneath(int rootFd, const char* relative) {
#if KELO_HAS_OPENAT2
  open_how how{};
  how.flags = static_cast<std::uint64_t>(kOpenFlags);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(::syscall(SYS_openat2, rootFd, relative, &how, sizeof how));
#else
  (void)rootFd;
  (void)relative;
  errno = ENOSYS;
  return -1;
#endif
}

bool SwitchedOn(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value && std::strcmp(value, "0") != 0;
}

// The containment check by real paths: for kernels without openat2 and for the paths it
// refuses. Every failure here is reported with the message a caller has always seen.
bool ReadByRealPath(const fs::path& realRoot, const AssetLocation& location, std::string& text,
                    std::string& error) {
  std::error_code failure;
  const fs::path root = realRoot.empty() ? fs::canonical(location.root, failure) : realRoot;
  const fs::path file = failure ? fs::path() : fs::canonical(location.File(), failure);
  if (failure) {
    error = "cannot open \"" + location.File().string() + "\": " + failure.message();
    return false;
  }
  if (!IsWithin(file, root)) {
    error = "\"" + location.internalId + "\" resolves outside the asset root \"" +
            location.root.string() + "\"";
    return false;
  }
  if (!fs::is_regular_file(file, failure)) {
    error = "\"" + location.File().string() + "\" is not a file";
    return false;
  }
  const Descriptor in(::open(file.c_str(), kOpenFlags));
  if (in.get() < 0) {
    error = CannotRead(location);
    return false;
  }
  return ReadOpened(in.get(), location, text, error);
}

// The text of the file at `location`, or an error text. The configuration asset is read this
// way at every start on a worker that has just woken, where each system call costs more:
// the usual load is openat2, fstat, one read and close.
bool ReadContained(int rootFd, const fs::path& realRoot, std::atomic<std::size_t>& slowLoads,
                   const AssetLocation& location, std::string& text, std::string& error) {
  if (rootFd >= 0) {
    const Descriptor in(OpenBeneath(rootFd, location.internalId.c_str()));
    if (in.get() >= 0) return ReadOpened(in.get(), location, text, error);
    // Missing here (ENOSYS), refused (EXDEV for an absolute link, EAGAIN for a race, EPERM
    // from a filter) or not there at all: the real-path check decides and words the error.
  }
  ++slowLoads;
  return ReadByRealPath(realRoot, location, text, error);
}

}  // namespace

struct AssetCatalogue::OpenRoots {
  struct Folder {
    fs::path real;  // empty when the root could not be resolved at construction
    int fd = -1;    // the root folder, O_PATH; -1 when not opened
  };

  OpenRoots() = default;
  OpenRoots(const OpenRoots&) = delete;
  OpenRoots& operator=(const OpenRoots&) = delete;
  ~OpenRoots() {
    for (const auto& folder : folders) {
      if (folder.fd >= 0) ::close(folder.fd);
    }
  }

  std::vector<Folder> folders;  // one per root, in root order
  mutable std::atomic<std::size_t> realPathLoads{0};
};

// ----- AssetLoad -----

AssetLoad::AssetLoad(std::shared_ptr<std::atomic<std::size_t>> live, std::vector<TextAsset> assets,
                     std::string error)
    : live_(std::move(live)), assets_(std::move(assets)), error_(std::move(error)) {
  ++*live_;
}

AssetLoad::AssetLoad(AssetLoad&& other) noexcept
    : live_(std::move(other.live_)),
      assets_(std::move(other.assets_)),
      error_(std::move(other.error_)) {
  other.live_.reset();
}

AssetLoad& AssetLoad::operator=(AssetLoad&& other) noexcept {
  if (this != &other) {
    Release();
    live_ = std::move(other.live_);
    assets_ = std::move(other.assets_);
    error_ = std::move(other.error_);
    other.live_.reset();
  }
  return *this;
}

void AssetLoad::Release() noexcept {
  if (!live_) return;
  --*live_;
  live_.reset();
  std::vector<TextAsset>().swap(assets_);
}

// ----- AssetCatalogue -----

AssetCatalogue::AssetCatalogue(std::vector<fs::path> roots) : roots_(std::move(roots)) {
  auto open = std::make_shared<OpenRoots>();
  const bool kernelContainment = !SwitchedOn("KELO_ASSETS_NO_OPENAT2");
  for (const auto& folder : roots_) {
    OpenRoots::Folder& opened = open->folders.emplace_back();
    std::error_code absent;
    opened.real = fs::canonical(folder, absent);
    if (absent) opened.real.clear();
    if (kernelContainment) opened.fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  open_ = std::move(open);
  for (const auto& folder : roots_) {
    Root root{folder, {}, {}};
    const fs::path index = folder / kIndexFileName;
    std::error_code missing;
    if (!fs::exists(index, missing)) {
      indexes_.push_back(std::move(root));
      continue;
    }
    std::ifstream in(index, std::ios::binary);
    if (!in) throw AssetCatalogueError(index.string() + ": cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto problem = JsonDepthProblem(text); !problem.empty())
      throw AssetCatalogueError(index.string() + ": not valid JSON: " + problem);
    Json document;
    try {
      document = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
      // A syntax error (with its line and column), or out_of_range for a number too large
      // for a double (with the number's text).
      std::string what = e.what();
      const auto tag = what.find("] ");  // "[json.exception.parse_error.101] ..."
      throw AssetCatalogueError(index.string() + ": not valid JSON: " +
                                (tag == std::string::npos ? what : what.substr(tag + 2)));
    }
    if (!document.is_object()) throw AssetCatalogueError(index.string() + ": expected an object");
    for (const auto& [section, entries] : document.items()) {
      if (section != "labels" && section != "addresses") {
        throw AssetCatalogueError(index.string() + ": unknown section \"" + section + "\"");
      }
      if (!entries.is_object()) {
        throw AssetCatalogueError(index.string() + ": " + section + ": expected an object");
      }
      const bool labels = section == "labels";
      for (const auto& [key, value] : entries.items()) {
        const std::string place = section + "." + key;
        Entry entry{key, {}};
        if (labels && value.is_array()) {
          for (std::size_t i = 0; i < value.size(); ++i) {
            entry.internalIds.push_back(
                CheckedInternalId(value[i], index, place + "[" + std::to_string(i) + "]"));
          }
        } else {
          entry.internalIds.push_back(CheckedInternalId(value, index, place));
        }
        (labels ? root.labels : root.addresses).push_back(std::move(entry));
      }
    }
    indexes_.push_back(std::move(root));
  }
}

std::vector<fs::path> AssetCatalogue::DefaultRoots() {
  return {ContentFolder(), GeneratedAssetsFolder()};
}

std::vector<AssetCatalogue::Found> AssetCatalogue::FindLabel(std::string_view label) const {
  std::vector<Found> found;
  for (std::size_t at = 0; at < indexes_.size(); ++at) {
    const Root& root = indexes_[at];
    for (const auto& entry : root.labels) {
      if (entry.key != label) continue;
      for (const auto& id : entry.internalIds) found.push_back({at, {entry.key, id, root.folder}});
    }
  }
  return found;
}

std::vector<AssetLocation> AssetCatalogue::LocationsForLabel(std::string_view label) const {
  std::vector<AssetLocation> locations;
  for (auto& found : FindLabel(label)) locations.push_back(std::move(found.location));
  return locations;
}

std::optional<AssetLocation> AssetCatalogue::LocationForAddress(std::string_view address) const {
  for (const auto& root : indexes_) {
    for (const auto& entry : root.addresses) {
      if (entry.key == address)
        return AssetLocation{entry.key, entry.internalIds.front(), root.folder};
    }
  }
  return std::nullopt;
}

AssetLoad AssetCatalogue::Load(const std::vector<Found>& found) const {
  std::vector<TextAsset> assets;
  assets.reserve(found.size());
  for (const auto& [at, location] : found) {
    const OpenRoots::Folder& folder = open_->folders[at];
    TextAsset asset{location, {}};
    std::string error;
    if (!ReadContained(folder.fd, folder.real, open_->realPathLoads, location, asset.text, error)) {
      return AssetLoad(live_, {}, error);
    }
    assets.push_back(std::move(asset));
  }
  return AssetLoad(live_, std::move(assets), {});
}

AssetLoad AssetCatalogue::LoadTextAssetsByLabel(std::string_view label) const {
  return Load(FindLabel(label));
}

AssetLoad AssetCatalogue::LoadTextAssetByAddress(std::string_view address) const {
  for (std::size_t at = 0; at < indexes_.size(); ++at) {
    for (const auto& entry : indexes_[at].addresses) {
      if (entry.key == address) {
        return Load({{at, {entry.key, entry.internalIds.front(), indexes_[at].folder}}});
      }
    }
  }
  return Load({});
}

AssetLoad AssetCatalogue::LoadTextAsset(const AssetLocation& location) const {
  // A location may come from anywhere: hold it to the same rules as the index.
  const auto root = std::find(roots_.begin(), roots_.end(), location.root);
  if (root == roots_.end()) {
    return AssetLoad(live_, {}, "\"" + location.root.string() + "\" is not an asset root");
  }
  try {
    CheckedInternalId(location.internalId, location.root / kIndexFileName, location.primaryKey);
  } catch (const AssetCatalogueError& e) {
    return AssetLoad(live_, {}, e.what());
  }
  return Load({{static_cast<std::size_t>(root - roots_.begin()), location}});
}

std::size_t AssetCatalogue::RealPathLoads() const noexcept {
  return open_->realPathLoads.load();
}

}  // namespace ZeltUtility
