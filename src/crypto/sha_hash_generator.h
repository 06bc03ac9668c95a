// ShaHashGenerator: the text-to-passphrase helper.
//
// Passphrases for the cipher are never the key material itself but the lower-case hexadecimal
// SHA-1 digest of it, so that a passphrase is always 40 characters of [0-9a-f] whatever the
// material. SHA-1 is used here as a fixed, well-known mixing function, not for collision
// resistance: changing it would make every existing save file and the shipped configuration
// asset unreadable.
#pragma once

#include <string>
#include <string_view>

namespace ZeltUtility {

class ShaHashGenerator {
 public:
  // The 40-character lower-case hexadecimal SHA-1 digest of the bytes of `term`.
  // Expects: `term` holds UTF-8 text (its bytes are hashed as they are; no normalisation).
  // Throws ObscureEncryption::CipherError if libcrypto cannot compute the digest; never leaks
  // the digest context. Stateless; any thread.
  static std::string GetSha1Hash(std::string_view term);
};

}  // namespace ZeltUtility
