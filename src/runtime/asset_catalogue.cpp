#include "runtime/asset_catalogue.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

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

// The text of the file at `location`, or an error text.
bool ReadContained(const AssetLocation& location, std::string& text, std::string& error) {
  std::error_code failure;
  const fs::path root = fs::canonical(location.root, failure);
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
  // One read of the size found on opening: the configuration asset is read at every start.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size >= 0) {
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    if (in.gcount() != size) in.setstate(std::ios::failbit);
  }
  if (size < 0 || !in || in.bad()) {
    text.clear();
    error = "cannot read \"" + location.File().string() + "\"";
    return false;
  }
  return true;
}

}  // namespace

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
    Json document;
    try {
      document = Json::parse(in);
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

std::vector<AssetLocation> AssetCatalogue::LocationsForLabel(std::string_view label) const {
  std::vector<AssetLocation> locations;
  for (const auto& root : indexes_) {
    for (const auto& entry : root.labels) {
      if (entry.key != label) continue;
      for (const auto& id : entry.internalIds) locations.push_back({entry.key, id, root.folder});
    }
  }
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

AssetLoad AssetCatalogue::Load(const std::vector<AssetLocation>& locations) const {
  std::vector<TextAsset> assets;
  for (const auto& location : locations) {
    TextAsset asset{location, {}};
    std::string error;
    if (!ReadContained(location, asset.text, error)) return AssetLoad(live_, {}, error);
    assets.push_back(std::move(asset));
  }
  return AssetLoad(live_, std::move(assets), {});
}

AssetLoad AssetCatalogue::LoadTextAssetsByLabel(std::string_view label) const {
  return Load(LocationsForLabel(label));
}

AssetLoad AssetCatalogue::LoadTextAssetByAddress(std::string_view address) const {
  std::vector<AssetLocation> locations;
  if (auto location = LocationForAddress(address)) locations.push_back(std::move(*location));
  return Load(locations);
}

AssetLoad AssetCatalogue::LoadTextAsset(const AssetLocation& location) const {
  // A location may come from anywhere: hold it to the same rules as the index.
  if (std::find(roots_.begin(), roots_.end(), location.root) == roots_.end()) {
    return AssetLoad(live_, {}, "\"" + location.root.string() + "\" is not an asset root");
  }
  try {
    CheckedInternalId(location.internalId, location.root / kIndexFileName, location.primaryKey);
  } catch (const AssetCatalogueError& e) {
    return AssetLoad(live_, {}, e.what());
  }
  return Load({location});
}

}  // namespace ZeltUtility
