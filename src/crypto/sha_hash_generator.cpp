#include "crypto/sha_hash_generator.h"

#include <openssl/evp.h>

#include "crypto/cipher_error.h"
#include "crypto/hex_text.h"

namespace ZeltUtility {

std::string ShaHashGenerator::GetSha1Hash(std::string_view term) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The one-shot digest owns and frees its context internally on every path.
  if (EVP_Digest(term.data(), term.size(), digest, &length, EVP_sha1(), nullptr) != 1) {
    throw ObscureEncryption::CipherError("SHA-1 digest failed");
  }
  return ObscureEncryption::detail::ToLowerHex(digest, length);
}

}  // namespace ZeltUtility
