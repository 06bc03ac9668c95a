// Key material: the one setting from which every passphrase of the game is made.
//
// The material used to be a literal in the code. It is a setting now, read from the
// environment variable KELO_KEY_MATERIAL, whose default "WQTB" is the material the shipped
// configuration asset and every existing save file were made with; changing it makes those
// unreadable, which is the point of being able to (a build with its own assets, a test).
// An empty KELO_KEY_MATERIAL counts as unset, so a stray `KELO_KEY_MATERIAL=` in a shell does
// not silently switch to the empty material.
//
// Passphrases are derived, never stored:
//   configuration asset   GetSha1Hash(material)
//   save files            GetSha1Hash(material + device unique identifier)
// The overloads taking `keyMaterial` exist so tools and tests can name the material
// explicitly instead of going through the environment.
//
// Thread: KeyMaterial() reads the environment; call it where nothing else modifies the
// environment concurrently (in practice: the main thread). The other functions are pure.
#pragma once

#include <string>
#include <string_view>

namespace ObscureEncryption {

inline constexpr std::string_view kDefaultKeyMaterial = "WQTB";
inline constexpr const char* kKeyMaterialVariable = "KELO_KEY_MATERIAL";

// The value of KELO_KEY_MATERIAL when set and not empty, else kDefaultKeyMaterial.
std::string KeyMaterial();

// The passphrase of the configuration asset: GetSha1Hash(keyMaterial).
std::string ConfigurationPassphrase(std::string_view keyMaterial);
std::string ConfigurationPassphrase();  // with KeyMaterial()

// The passphrase of save files: GetSha1Hash(keyMaterial followed directly by deviceId), which
// binds save files to one device.
std::string SavePassphrase(std::string_view deviceId, std::string_view keyMaterial);
std::string SavePassphrase(std::string_view deviceId);  // with KeyMaterial()

}  // namespace ObscureEncryption
