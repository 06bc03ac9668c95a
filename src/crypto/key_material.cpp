/*
 * Turns the material setting into passphrases: overloads without a material argument fetch it
 * through KeyMaterial() on each call and delegate to the explicit ones, which return a SHA-1 hex
 * digest.
 */
#include "crypto/key_material.h"

#include <cstdlib>

#include "crypto/sha_hash_generator.h"

namespace ObscureEncryption {

std::string KeyMaterial() {
  const char* value = std::getenv(kKeyMaterialVariable);
  if (value == nullptr || *value == '\0') return std::string(kDefaultKeyMaterial);
  return value;
}

std::string ConfigurationPassphrase(std::string_view keyMaterial) {
  return ZeltUtility::ShaHashGenerator::GetSha1Hash(keyMaterial);
}

std::string ConfigurationPassphrase() {
  return ConfigurationPassphrase(KeyMaterial());
}

std::string SavePassphrase(std::string_view deviceId, std::string_view keyMaterial) {
  // Material comes first, with no separator, so "WQTB" and "dev" are hashed as "WQTBdev".
  std::string term(keyMaterial);
  term.append(deviceId);
  return ZeltUtility::ShaHashGenerator::GetSha1Hash(term);
}

std::string SavePassphrase(std::string_view deviceId) {
  return SavePassphrase(deviceId, KeyMaterial());
}

}  // namespace ObscureEncryption
