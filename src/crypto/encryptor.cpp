/*
 * Turns a passphrase into an AES-256 key and IV and creates cipher streams that use them. The
 * constructor fetches the cipher, derives the key from the passphrase and then the IV from the
 * key, so the same passphrase gives the same pair and can read back what it wrote.
 */
#include "crypto/encryptor.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

#include "crypto/hex_text.h"

namespace ObscureEncryption {
namespace {

std::string Base64(std::string_view bytes) {
  // EVP_EncodeBlock writes standard Base64 with "=" padding and no line breaks, plus a NUL.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
  // Drops the NUL: 5 input bytes reserve 9 characters, of which 8 are text.
  text.resize(static_cast<std::size_t>(written));
  return text;
}

}  // namespace

Encryptor::Encryptor(std::string_view passphrase) {
  // An explicit fetch once per Encryptor avoids libcrypto's implicit fetch on every stream.
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  if (cipher == nullptr) {
    ERR_clear_error();
    throw CipherError("AES-256-CBC is not available from libcrypto");
  }
  aes_ = std::shared_ptr<evp_cipher_st>(cipher, [](EVP_CIPHER* c) { EVP_CIPHER_free(c); });

  // aes_ already owns the cipher, so a throw while deriving the key still frees it.
  const std::string key = GenerateKey(passphrase);
  const std::string iv = GenerateIV(key);
  std::memcpy(key_.data(), key.data(), kKeySize);
  std::memcpy(iv_.data(), iv.data(), kIVSize);
}

EncryptingStream Encryptor::EncryptionStream(std::ostream& innerStream) const {
  return EncryptingStream(*this, innerStream);
}

DecryptingStream Encryptor::DecryptionStream(std::istream& innerStream) const {
  return DecryptingStream(*this, innerStream);
}

// The MD5 digest becomes 32 hex characters, and those characters themselves, reordered, are the 32
// key bytes.
std::string Encryptor::GenerateKey(std::string_view passphrase) {
  return MixString(GetMd5Hash(MixString(Base64(passphrase))));
}

// Needs a key of at least 16 characters. If its last 16 are c0 to c15, the result reads c8 c0 c9
// c1 and so on to c15 c7.
std::string Encryptor::GenerateIV(std::string_view key) {
  // The first 16 bytes of the reversed key are its last 16 characters, last first.
  std::string tail(key.rbegin(), key.rbegin() + static_cast<std::ptrdiff_t>(kIVSize));
  return MixString(tail);
}

std::string Encryptor::GetMd5Hash(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    ERR_clear_error();
    throw CipherError("MD5 digest failed");
  }
  return detail::ToLowerHex(digest, length);
}

// Interleaves the two halves, each read backwards, and puts the middle character of an odd length
// last: "abcdef" becomes "cfbead" and "abcde" becomes "beadc". Length is kept, and an empty string
// stays empty.
std::string Encryptor::MixString(std::string_view s) {
  const std::size_t n = s.size();
  const std::size_t h = n / 2;
  std::string mixed;
  mixed.reserve(n);
  for (std::size_t k = 0; k < h; ++k) {
    mixed.push_back(s[h - 1 - k]);
    mixed.push_back(s[n - 1 - k]);
  }
  if (n % 2 == 1) mixed.push_back(s[h]);
  return mixed;
}

}  // namespace ObscureEncryption
