#include "runtime/device_id.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "runtime/app_folders.h"
#include "runtime/atomic_file.h"
#include "runtime/log.h"

namespace ZeltUtility {
namespace {

constexpr const char* kFallbackFileName = "device_id";

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return text;
}

bool IsHex(const std::string& text, std::size_t length) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

std::optional<std::string> ReadTrimmed(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  return text;
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 digest failed");
  }
  return Hex(digest, length);
}

std::string StoredOrNewIdentifier(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFallbackFileName;
  if (auto stored = ReadTrimmed(file)) {
    const bool lowerCase = std::none_of(stored->begin(), stored->end(),
                                        [](unsigned char c) { return std::isupper(c); });
    if (IsHex(*stored, 64) && lowerCase) {
      return *stored;
    }
    LogWarning("The device identifier file \"" + file.string() +
               "\" is damaged; a new identifier replaces it.");
  }
  unsigned char random[32];
  if (RAND_bytes(random, sizeof random) != 1) throw std::runtime_error("no random bytes available");
  const std::string identifier = Hex(random, sizeof random);
  WriteFileAtomically(file, identifier + "\n", 0600);
  return identifier;
}

}  // namespace

DeviceIdentitySources SystemDeviceIdentitySources() {
  return {{"/etc/machine-id", "/var/lib/dbus/machine-id"}, {}, ::getuid()};
}

std::string DeviceUniqueIdentifier(const DeviceIdentitySources& sources) {
  for (const auto& file : sources.machineIdFiles) {
    const auto machineId = ReadTrimmed(file);
    if (machineId && IsHex(*machineId, 32)) {
      std::string lower = *machineId;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return Sha256Hex("kelo:" + lower + ":" + std::to_string(sources.userId));
    }
  }
  return StoredOrNewIdentifier(sources.fallbackFolder.empty() ? ApplicationDataFolder()
                                                              : sources.fallbackFolder);
}

std::string DeviceUniqueIdentifier() {
  return DeviceUniqueIdentifier(SystemDeviceIdentitySources());
}

}  // namespace ZeltUtility
