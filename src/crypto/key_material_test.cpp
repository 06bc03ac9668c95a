/*
 * Checks how the environment variable selects the material and how passphrases follow from it,
 * comparing digests with the openssl tool's. A scoped guard puts the variable into a known state
 * for each block and restores it afterwards. The variable belongs to the whole process, so nothing
 * else may change it meanwhile.
 */
#include "crypto/key_material.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "crypto/test_support.h"

namespace ObscureEncryption {
namespace {

// Sets or clears KELO_KEY_MATERIAL for one test and restores what was there.
class KeyMaterialVariable {
 public:
  explicit KeyMaterialVariable(const char* value) {
    // Copied into a string before the change below, because setenv or unsetenv may invalidate the
    // pointer from getenv.
    if (const char* old = std::getenv(kKeyMaterialVariable)) saved_ = old;
    if (value) {
      setenv(kKeyMaterialVariable, value, 1);
    } else {
      unsetenv(kKeyMaterialVariable);
    }
  }
  ~KeyMaterialVariable() {
    if (saved_) {
      setenv(kKeyMaterialVariable, saved_->c_str(), 1);
    } else {
      unsetenv(kKeyMaterialVariable);
    }
  }

 private:
  std::optional<std::string> saved_;
};

std::string CommandLineSha1(const std::string& term) {
  // With -r the digest comes first and the file name after it, hence the cut at 40 characters.
  return testing::RunOpenssl({"dgst", "-sha1", "-r", "-out", "{out}", "{in}"}, term).substr(0, 40);
}

TEST(KeyMaterial, DefaultsToTheShippedMaterialUnlessTheVariableIsSet) {
  {
    KeyMaterialVariable unset(nullptr);
    EXPECT_EQ(KeyMaterial(), "WQTB");
    EXPECT_EQ(ConfigurationPassphrase(), "6ecafaf712e1e653c2853198ee99538f56654aef");
  }
  {
    KeyMaterialVariable empty("");
    EXPECT_EQ(KeyMaterial(), "WQTB");
  }
  {
    KeyMaterialVariable own("OwnBuild");
    EXPECT_EQ(KeyMaterial(), "OwnBuild");
    EXPECT_EQ(ConfigurationPassphrase(), CommandLineSha1("OwnBuild"));
    EXPECT_EQ(SavePassphrase("dev"), CommandLineSha1("OwnBuilddev"));
  }
}

TEST(KeyMaterial, SavePassphraseBindsTheDeviceIdentifier) {
  const std::string device = "0123456789abcdef";
  EXPECT_EQ(SavePassphrase(device, "WQTB"), CommandLineSha1("WQTB" + device));
  EXPECT_NE(SavePassphrase(device, "WQTB"), SavePassphrase("fedcba9876543210", "WQTB"));
  // An empty device identifier adds nothing, so both sides hash the same four bytes.
  EXPECT_EQ(ConfigurationPassphrase("WQTB"), SavePassphrase("", "WQTB"));
}

}  // namespace
}  // namespace ObscureEncryption
