#include "crypto/encryptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "crypto/key_material.h"
#include "crypto/sha_hash_generator.h"
#include "crypto/test_support.h"

namespace ObscureEncryption {
namespace {

using testing::Hex;
using testing::RunOpenssl;

// A second formulation of the reordering, written from its description rather than from the
// production loop: zip the reversed first half with the reversed rest; the rest's extra
// character (odd lengths) is left over at the end.
std::string ReferenceMix(const std::string& s) {
  const std::size_t h = s.size() / 2;
  std::string a(s.rbegin() + static_cast<std::ptrdiff_t>(s.size() - h), s.rend());
  std::string b(s.rbegin(), s.rbegin() + static_cast<std::ptrdiff_t>(s.size() - h));
  std::string out;
  for (std::size_t i = 0; i < a.size(); ++i) out += {a[i], b[i]};
  if (b.size() > a.size()) out += b.back();
  return out;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string data(size, '\0');
  for (auto& c : data) c = static_cast<char>(byte(generator));
  return data;
}

std::string Encrypt(const Encryptor& encryptor, std::string_view plain) {
  std::ostringstream out;
  auto stream = encryptor.EncryptionStream(out);
  stream.write(plain.data(), static_cast<std::streamsize>(plain.size()));
  stream.Close();
  return std::move(out).str();
}

std::string Decrypt(const Encryptor& encryptor, const std::string& cipher) {
  std::istringstream in(cipher);
  auto stream = encryptor.DecryptionStream(in);
  std::string plain((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  stream.Close();
  return plain;
}

bool OnlyLowerHex(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

TEST(EncryptorDerivation, MixStringReordersAsDescribed) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"a", "a"}, {"ab", "ab"}, {"abc", "acb"}, {"abcd", "bdac"}, {"abcde", "beadc"}};
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(Encryptor::MixString(input), expected) << "input \"" << input << "\"";
  }
  // Longer strings, against the second formulation; always a permutation.
  std::string s;
  for (int n = 0; n <= 41; ++n) {
    EXPECT_EQ(Encryptor::MixString(s), ReferenceMix(s)) << "length " << n;
    std::string sorted_in = s, sorted_out = Encryptor::MixString(s);
    std::sort(sorted_in.begin(), sorted_in.end());
    std::sort(sorted_out.begin(), sorted_out.end());
    EXPECT_EQ(sorted_in, sorted_out);
    s.push_back(static_cast<char>('A' + n));
  }
}

TEST(EncryptorDerivation, KeyAndIVAreLowerHexOfFixedLengthForAnyPassphrase) {
  const std::string passphrases[] = {"",
                                     "x",
                                     "WQTB",
                                     ZeltUtility::ShaHashGenerator::GetSha1Hash("WQTB"),
                                     "citt\xC3\xA0 \xE2\x9C\x93",
                                     std::string(1000, 'z'),
                                     std::string("nul\0inside", 10)};
  for (const auto& passphrase : passphrases) {
    const std::string key = Encryptor::GenerateKey(passphrase);
    const std::string iv = Encryptor::GenerateIV(key);
    EXPECT_EQ(key.size(), Encryptor::kKeySize);
    EXPECT_EQ(iv.size(), Encryptor::kIVSize);
    EXPECT_TRUE(OnlyLowerHex(key)) << key;
    EXPECT_TRUE(OnlyLowerHex(iv)) << iv;
  }
  EXPECT_NE(Encryptor::GenerateKey("a"), Encryptor::GenerateKey("b"));
}

TEST(EncryptorDerivation, IVDependsOnlyOnTheLastSixteenKeyCharacters) {
  const std::string key = Encryptor::GenerateKey("WQTB");
  std::string sameTail = key;
  std::fill(sameTail.begin(), sameTail.begin() + 16, '0');
  EXPECT_EQ(Encryptor::GenerateIV(key), Encryptor::GenerateIV(sameTail));

  std::string otherTail = key;
  otherTail[31] = otherTail[31] == '0' ? '1' : '0';
  EXPECT_NE(Encryptor::GenerateIV(key), Encryptor::GenerateIV(otherTail));

  // The tail is read last character first, then mixed.
  std::string tail(key.rbegin(), key.rbegin() + 16);
  EXPECT_EQ(Encryptor::GenerateIV(key), ReferenceMix(tail));
}

// Key and IV of the configuration passphrase, each step computed by the openssl tool and the
// second reordering, and frozen: the shipped asset and every save depend on these bytes.
TEST(EncryptorKnownAnswer, DerivationFromTheDefaultMaterialMatchesTheCommandLine) {
  const std::string passphrase =
      RunOpenssl({"dgst", "-sha1", "-r", "-out", "{out}", "{in}"}, "WQTB").substr(0, 40);
  const std::string base64 =
      RunOpenssl({"base64", "-A", "-in", "{in}", "-out", "{out}"}, passphrase);
  const std::string md5 =
      RunOpenssl({"dgst", "-md5", "-r", "-out", "{out}", "{in}"}, ReferenceMix(base64))
          .substr(0, 32);
  const std::string key = ReferenceMix(md5);
  const std::string iv = ReferenceMix(std::string(key.rbegin(), key.rbegin() + 16));

  EXPECT_EQ(passphrase, ConfigurationPassphrase(kDefaultKeyMaterial));
  EXPECT_EQ(Encryptor::GetMd5Hash(ReferenceMix(base64)), md5);
  EXPECT_EQ(Encryptor::GenerateKey(passphrase), key);
  EXPECT_EQ(Encryptor::GenerateIV(key), iv);
  EXPECT_EQ(key, "e76abc77de319cb1bdabd77c700dac7c");
  EXPECT_EQ(iv, "7b0d0adbadc777cc");
}

// Our ciphertext is byte for byte what `openssl enc` produces under the derived key and IV,
// and we decrypt the tool's output; sizes straddle the block and chunk boundaries.
TEST(EncryptorKnownAnswer, CiphertextMatchesOpensslEnc) {
  const std::string passphrase = ConfigurationPassphrase(kDefaultKeyMaterial);
  const std::string key = Encryptor::GenerateKey(passphrase);
  const std::string iv = Encryptor::GenerateIV(key);
  const Encryptor encryptor(passphrase);
  for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 65536u + 5u, 200000u}) {
    const std::string plain = RandomBytes(size, static_cast<unsigned>(size));
    const std::string reference = RunOpenssl(
        {"enc", "-aes-256-cbc", "-K", Hex(key), "-iv", Hex(iv), "-in", "{in}", "-out", "{out}"},
        plain);
    const std::string ours = Encrypt(encryptor, plain);
    EXPECT_EQ(ours.size(), (size / 16 + 1) * 16) << "size " << size;  // empty content: 16 bytes
    EXPECT_TRUE(ours == reference) << "size " << size;
    EXPECT_TRUE(Decrypt(encryptor, reference) == plain) << "size " << size;
  }
}

// One MiB written in a mix of tiny and chunk-sized writes, read back through another
// Encryptor of the same passphrase in a mix of tiny and large reads.
TEST(EncryptorStreams, OneMebibyteRoundTripsThroughMixedWritesAndReads) {
  const std::string plain = RandomBytes(1 << 20, 7);
  std::ostringstream out;
  {
    const Encryptor writer("device-bound passphrase");
    auto stream = writer.EncryptionStream(out);
    std::size_t pos = 0;
    const std::size_t pattern[] = {1, 3, 16, 4096, 70000, 7, 65536, 200000};
    for (std::size_t i = 0; pos < plain.size(); ++i) {
      const std::size_t n = std::min(pattern[i % std::size(pattern)], plain.size() - pos);
      stream.write(plain.data() + pos, static_cast<std::streamsize>(n));
      pos += n;
    }
    stream.Close();
  }
  const std::string cipher = std::move(out).str();
  ASSERT_EQ(cipher.size(), plain.size() + 16);

  const Encryptor reader("device-bound passphrase");
  std::istringstream in(cipher);
  auto stream = reader.DecryptionStream(in);
  std::string back(plain.size(), '\0');
  std::size_t pos = 0;
  const std::size_t pattern[] = {5, 300000, 1, 65552, 17, 131072};
  for (std::size_t i = 0; pos < back.size(); ++i) {
    const std::size_t n = std::min(pattern[i % std::size(pattern)], back.size() - pos);
    stream.read(back.data() + pos, static_cast<std::streamsize>(n));
    ASSERT_EQ(static_cast<std::size_t>(stream.gcount()), n) << "at " << pos;
    pos += n;
  }
  EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
  EXPECT_NO_THROW(stream.Close());
  EXPECT_TRUE(back == plain);
}

TEST(EncryptorStreams, FormattedTextRoundTrips) {
  const Encryptor encryptor("text");
  std::ostringstream out;
  auto writer = encryptor.EncryptionStream(out);
  writer << "first line " << 42 << '\n' << "second line\n";
  writer.Close();

  std::istringstream in(out.str());
  auto reader = encryptor.DecryptionStream(in);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(reader, line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first line 42", "second line"}));
}

// What the save system relies on to reject a file: another passphrase (another device),
// truncation and damage all raise CipherError, from the read that reaches the end or from
// Close() after a partial read.
TEST(EncryptorFailures, UndecryptableInputRaisesCipherError) {
  const Encryptor right("WQTB+device-1");
  const std::string plain = RandomBytes(1000, 3);
  const std::string cipher = Encrypt(right, plain);

  std::string flipped = cipher;
  flipped.back() = static_cast<char>(flipped.back() ^ 0x5A);
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"not a whole block", cipher.substr(0, cipher.size() - 3)},
      {"last block missing", cipher.substr(0, cipher.size() - 16)},
      {"last block damaged", flipped},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_THROW(Decrypt(right, bytes), CipherError) << name;
  }

  const Encryptor other("WQTB+device-2");
  EXPECT_THROW(Decrypt(other, cipher), CipherError) << "another passphrase";

  // Longer than one chunk, so a short read does not reach the end.
  std::istringstream in(Encrypt(right, RandomBytes(200000, 4)));
  auto partial = other.DecryptionStream(in);
  char first[10];
  partial.read(first, sizeof first);  // garbage, but no error until the end is checked
  EXPECT_THROW(partial.Close(), CipherError);
  EXPECT_THROW(partial.Close(), CipherError) << "a failed stream stays failed";
}

// An encryption stream that is not closed (an exception unwound past it) must not end with a
// padding block, or a half-written save would decrypt as if complete. (Without a MAC, a cut
// that happens to end in valid padding bytes cannot be told apart; text never does.)
TEST(EncryptorFailures, AbandonedEncryptionHasNoValidEnd) {
  const Encryptor encryptor("abandon");
  std::ostringstream out;
  {
    auto stream = encryptor.EncryptionStream(out);
    const std::string plain(100000, 'x');
    stream.write(plain.data(), static_cast<std::streamsize>(plain.size()));
  }
  EXPECT_LE(out.str().size(), 100000u);
  EXPECT_THROW(Decrypt(encryptor, out.str()), CipherError);
}

TEST(EncryptorFailures, FailedInnerWriteIsReportedAndNeverSealed) {
  const Encryptor encryptor("disk full");
  std::ofstream nowhere;  // never opened: every write fails
  auto stream = encryptor.EncryptionStream(nowhere);
  stream << "small";  // gathered in the chunk, nothing written yet
  EXPECT_THROW(stream.Close(), CipherError);
  EXPECT_FALSE(stream.IsClosed());
  EXPECT_THROW(stream.Close(), CipherError);

  auto large = encryptor.EncryptionStream(nowhere);
  const std::string plain(200000, 'x');
  EXPECT_THROW(large.write(plain.data(), static_cast<std::streamsize>(plain.size())), CipherError);
}

// One Encryptor, streams on several threads at once: no cipher state is shared.
TEST(EncryptorStreams, StreamsOfOneInstanceWorkConcurrently) {
  const Encryptor encryptor("shared");
  std::vector<std::string> plains, results(4);
  for (unsigned i = 0; i < 4; ++i) plains.push_back(RandomBytes(300000 + i, i));
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 5; ++round)
        results[i] = Decrypt(encryptor, Encrypt(encryptor, plains[i]));
    });
  }
  for (auto& thread : threads) thread.join();
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(results[i] == plains[i]) << "thread " << i;
}

}  // namespace
}  // namespace ObscureEncryption
