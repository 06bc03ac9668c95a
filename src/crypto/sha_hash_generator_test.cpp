/*
 * Compares GetSha1Hash with fixed digests and with the openssl tool, covering empty input,
 * multi-byte UTF-8 and a 5000-byte text that spans many SHA-1 blocks.
 */
#include "crypto/sha_hash_generator.h"

#include <gtest/gtest.h>

#include "crypto/test_support.h"

namespace ZeltUtility {
namespace {

TEST(ShaHashGenerator, MatchesStandardVectorsAndTheCommandLine) {
  // Published SHA-1 test vectors.
  EXPECT_EQ(ShaHashGenerator::GetSha1Hash(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(ShaHashGenerator::GetSha1Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // UTF-8 bytes are hashed as they are.
  for (const std::string& term : {std::string("citt\xC3\xA0"), std::string(5000, 'Q')}) {
    const std::string reference = ObscureEncryption::testing::RunOpenssl(
        {"dgst", "-sha1", "-r", "-out", "{out}", "{in}"}, term);
    // The tool prints the file name after the digest, so just the 40 digits are compared.
    EXPECT_EQ(ShaHashGenerator::GetSha1Hash(term), reference.substr(0, 40));
  }
}

}  // namespace
}  // namespace ZeltUtility
