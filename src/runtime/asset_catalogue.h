// AssetCatalogue: text assets found by label or by address under a list of root folders.
//
// Each root may hold an index file "assets.json":
//   {"labels":    {"KeloConfig": "conf.txt", "Tables": ["i18n/it.json", "i18n/en.json"]},
//    "addresses": {"en": "i18n/en.json", "KeloJsonConfig": "config/kelo.json"}}
// A label names a list of files (a single string is a list of one); an address names one
// file. Paths are relative to their root. A root without an index, or a root that does not
// exist, contributes nothing (the generated-assets folder is empty before the first export).
// The default roots are the content folder, then the build's generated-assets folder.
//
// Look-up: a label's locations are those of every root, in root order, each root's in index
// order ("the first asset of the label" is the first of that list); an address resolves in
// the first root that defines it. Labels and addresses are keys, never paths: nothing a
// caller passes is joined to a folder.
//
// Containment: an index entry that is absolute or has a ".." component is rejected when the
// index is read; at load time the file's real path (symbolic links resolved) must still lie
// inside its root's real path, else the load fails. So no label or address reaches a file
// outside the roots.
//
// Roots are fixed for the catalogue's life: each root's real path is taken, and the root
// folder opened, when the catalogue is built (a root absent then is resolved at each load).
// A root folder moved or replaced afterwards is not followed: build a new catalogue.
// A load opens the file relative to its open root with openat2(2) and RESOLVE_BENEATH, so
// the kernel checks containment in the call that opens the file. Where that call is missing
// or refuses the path (an absolute symbolic link, even one that leads back inside the root),
// the load checks real paths instead, with the same outcome and the same messages; so does
// every load of a catalogue built while KELO_ASSETS_NO_OPENAT2 is set to anything but ""
// or "0". RealPathLoads() counts those loads.
//
// Every catalogued file is a text asset; its text is its bytes as they are (the encrypted
// configuration asset is a text asset too). Loads are handles: the texts live until the
// handle is released or destroyed, and the catalogue counts live handles so that callers
// can be checked for releasing what they load.
//
// Thread: immutable after construction (but for its atomic counts); look-ups and loads may
// run on any thread at once (loads read files: run them on the worker from the main thread).
// Copies share the open roots and the counts.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ZeltUtility {

// A damaged or unsafe index: the message names the index file and the entry.
class AssetCatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AssetLocation {
  std::string primaryKey;      // the label or address it was found under
  std::string internalId;      // its path relative to the root, as the index writes it
  std::filesystem::path root;  // the root folder that holds it
  std::filesystem::path File() const { return root / internalId; }
};

struct TextAsset {
  AssetLocation location;
  std::string text;
};

// The result of one load. Succeeded() with no assets means nothing is catalogued under the
// key; !Succeeded() means a catalogued file could not be read (Error() says why).
// Move-only; Release() (or destruction) frees the texts and is idempotent.
class AssetLoad {
 public:
  AssetLoad(AssetLoad&& other) noexcept;
  AssetLoad& operator=(AssetLoad&& other) noexcept;
  AssetLoad(const AssetLoad&) = delete;
  AssetLoad& operator=(const AssetLoad&) = delete;
  ~AssetLoad() { Release(); }

  bool Succeeded() const noexcept { return error_.empty(); }
  const std::string& Error() const noexcept { return error_; }
  const std::vector<TextAsset>& Assets() const noexcept { return assets_; }
  const TextAsset* First() const noexcept { return assets_.empty() ? nullptr : &assets_.front(); }

  void Release() noexcept;
  bool IsReleased() const noexcept { return !live_; }

 private:
  friend class AssetCatalogue;
  AssetLoad(std::shared_ptr<std::atomic<std::size_t>> live, std::vector<TextAsset> assets,
            std::string error);

  std::shared_ptr<std::atomic<std::size_t>> live_;  // the catalogue's count; null once released
  std::vector<TextAsset> assets_;
  std::string error_;
};

class AssetCatalogue {
 public:
  static constexpr const char* kIndexFileName = "assets.json";

  // Reads the index of every root. Throws AssetCatalogueError for an index that is not valid
  // JSON of the form above, or that names an absolute path or one with a ".." component.
  explicit AssetCatalogue(std::vector<std::filesystem::path> roots);

  // {ContentFolder(), GeneratedAssetsFolder()}.
  static std::vector<std::filesystem::path> DefaultRoots();

  const std::vector<std::filesystem::path>& Roots() const noexcept { return roots_; }

  std::vector<AssetLocation> LocationsForLabel(std::string_view label) const;
  std::optional<AssetLocation> LocationForAddress(std::string_view address) const;

  AssetLoad LoadTextAssetsByLabel(std::string_view label) const;     // every asset of the label
  AssetLoad LoadTextAssetByAddress(std::string_view address) const;  // zero or one asset
  AssetLoad LoadTextAsset(const AssetLocation& location) const;

  // Loads handed out and not yet released.
  std::size_t LiveLoads() const noexcept { return live_->load(); }

  // Files whose containment was checked by resolving real paths rather than by the kernel
  // while opening them (see Containment above), since the catalogue was built; copies share
  // the count. The slow path: a configuration asset loaded this way shows in start-up time.
  std::size_t RealPathLoads() const noexcept;

 private:
  struct Entry {
    std::string key;
    std::vector<std::string> internalIds;
  };
  struct Root {
    std::filesystem::path folder;
    std::vector<Entry> labels;
    std::vector<Entry> addresses;
  };

  // A location and the position of its root in roots_.
  struct Found {
    std::size_t root;
    AssetLocation location;
  };
  // Each root's real path and open folder, fixed at construction and shared by copies: the
  // last copy closes the folders.
  struct OpenRoots;

  std::vector<Found> FindLabel(std::string_view label) const;
  AssetLoad Load(const std::vector<Found>& found) const;

  std::vector<std::filesystem::path> roots_;
  std::vector<Root> indexes_;  // one per root, in root order
  std::shared_ptr<const OpenRoots> open_;
  std::shared_ptr<std::atomic<std::size_t>> live_ = std::make_shared<std::atomic<std::size_t>>(0);
};

}  // namespace ZeltUtility
