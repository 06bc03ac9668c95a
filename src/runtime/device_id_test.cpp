#include "runtime/device_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "runtime/log.h"
#include "runtime/test_support.h"

namespace ZeltUtility {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

constexpr const char* kMachineId = "0123456789abcdef0123456789abcdef";

bool IsLowerHex64(const std::string& id) {
  return id.size() == 64 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

TEST(DeviceId, DerivedFromTheMachineIdWithoutRevealingIt) {
  TempFolder temp;
  WriteText(temp / "machine-id", std::string(kMachineId) + "\n");
  const DeviceIdentitySources sources{{temp / "missing", temp / "machine-id"}, temp / "data", 1000};

  const std::string id = DeviceUniqueIdentifier(sources);
  // Frozen: save files are encrypted under this identifier.
  EXPECT_EQ(id, "9c82ba02e5d9511eb6b584b0ccbb7047b8aed2f92475ace38285a23b2f4b5fa9");
  EXPECT_EQ(DeviceUniqueIdentifier(sources), id) << "stable";
  EXPECT_EQ(id.find(kMachineId), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(temp / "data")) << "no fallback file when an id exists";

  DeviceIdentitySources otherUser = sources;
  otherUser.userId = 1001;
  EXPECT_NE(DeviceUniqueIdentifier(otherUser), id);

  WriteText(temp / "upper", "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(DeviceUniqueIdentifier({{temp / "upper"}, temp / "data", 1000}), id);
}

TEST(DeviceId, FallsBackToAGeneratedIdentifierKeptInTheDataFolder) {
  TempFolder temp;
  WriteText(temp / "uninitialized", "uninitialized\n");
  WriteText(temp / "empty", "");
  std::filesystem::create_directory(temp / "data");
  const DeviceIdentitySources sources{
      {temp / "missing", temp / "uninitialized", temp / "empty"}, temp / "data", 1000};

  const std::string id = DeviceUniqueIdentifier(sources);
  EXPECT_TRUE(IsLowerHex64(id)) << id;
  EXPECT_EQ(ReadText(temp / "data/device_id"), id + "\n");
  EXPECT_EQ(testing::Mode(temp / "data/device_id"), 0600u);
  EXPECT_EQ(DeviceUniqueIdentifier(sources), id) << "stable across calls and launches";

  std::filesystem::create_directory(temp / "elsewhere");
  EXPECT_NE(DeviceUniqueIdentifier({{}, temp / "elsewhere", 1000}), id) << "random, not derived";

  LogCapture log;
  WriteText(temp / "data/device_id", "garbage");
  const std::string replaced = DeviceUniqueIdentifier(sources);
  EXPECT_TRUE(IsLowerHex64(replaced));
  EXPECT_NE(replaced, id);
  EXPECT_EQ(log.Count(LogLevel::Warning, "device identifier"), 1u);
}

TEST(DeviceId, TheSystemIdentifierIsStableAndHidesTheMachineId) {
  TempFolder temp;
  testing::ScopedEnvironment environment;
  environment.Set("KELO_DATA_DIR", temp.Path().string());
  const std::string id = DeviceUniqueIdentifier();
  EXPECT_TRUE(IsLowerHex64(id)) << id;
  EXPECT_EQ(DeviceUniqueIdentifier(), id);
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::string machineId;
    try {
      machineId = ReadText(file);
    } catch (const std::exception&) {
      continue;
    }
    machineId.erase(std::remove_if(machineId.begin(), machineId.end(),
                                   [](unsigned char c) { return std::isspace(c); }),
                    machineId.end());
    if (!machineId.empty()) {
      EXPECT_EQ(id.find(machineId), std::string::npos) << file;
    }
  }
}

}  // namespace
}  // namespace ZeltUtility
