// Device unique identifier: the per-device, per-user text that binds save files to one place.
//
// Format: 64 lower-case hexadecimal characters. With a machine identifier (the first valid one
// of /etc/machine-id, /var/lib/dbus/machine-id: 32 hexadecimal characters once whitespace is
// trimmed) it is the SHA-256 of the text
//     "kelo:" + machine identifier + ":" + decimal user id
// so it is stable for a machine and user, differs between users of one machine, and never
// reveals the machine identifier itself (which other programs use and which should not leave
// the machine). Without one (containers, first boot), 32 random bytes are generated once and
// kept as their hexadecimal text in the file "device_id" of the application data folder
// (mode 0600, written atomically); a damaged file there is replaced, with a warning.
//
// The identifier enters the save passphrase: changing this derivation makes existing save
// files unreadable. Thread: any (it reads files; the fallback file is not guarded against two
// processes creating it at the same moment).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ZeltUtility {

struct DeviceIdentitySources {
  std::vector<std::filesystem::path> machineIdFiles;  // tried in order
  std::filesystem::path fallbackFolder;  // holds "device_id"; empty: ApplicationDataFolder()
  uid_t userId = 0;
};

// The sources of this process: the two system files, the application data folder (resolved
// only when the fallback is needed), getuid().
DeviceIdentitySources SystemDeviceIdentitySources();

// Throws std::system_error / std::filesystem::filesystem_error when the fallback identifier is
// needed and cannot be stored.
std::string DeviceUniqueIdentifier(const DeviceIdentitySources& sources);
std::string DeviceUniqueIdentifier();  // with SystemDeviceIdentitySources()

}  // namespace ZeltUtility
