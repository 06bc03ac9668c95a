// Encryptor: the game's stream cipher for stored bytes (save files, the configuration asset).
//
// A file under this cipher is nothing but the AES-256-CBC ciphertext of its content with PKCS#7
// padding: no header, no stored IV, no length, no MAC; its length is a multiple of 16 and at
// least 16. Key and IV are both derived from one passphrase, so every file encrypted under one
// passphrase shares the IV. That format is fixed by the files already in the world; it offers
// obscurity, not integrity. A wrong passphrase or damaged file is detected only by the padding
// check at the end of the stream.
//
// Derivation (all steps public below so tools and tests can check them):
//   key  = MixString(GetMd5Hash(MixString(Base64(passphrase))))   32 ASCII chars of [0-9a-f]
//   iv   = MixString(reverse(key)[0..16))                          16 ASCII chars of [0-9a-f]
// The key is the 32 hexadecimal characters themselves, not the 16 digest bytes.
//
// Thread: an Encryptor is immutable after construction and may be shared by any number of
// threads; every stream gets its own cipher context, so streams made from one instance can be
// used concurrently on different threads. A single stream is used by one thread at a time.
#pragma once

#include <array>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "crypto/cipher_error.h"
#include "crypto/cipher_stream.h"

struct evp_cipher_st;

namespace ObscureEncryption {

class Encryptor {
 public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kIVSize = 16;
  static constexpr std::size_t kBlockSize = 16;

  // Derives key and IV from `passphrase` (UTF-8; its bytes are used as they are, the empty
  // passphrase included). Throws CipherError when libcrypto offers no AES-256-CBC.
  explicit Encryptor(std::string_view passphrase);

  // A write-only stream: bytes written are encrypted and written to `innerStream` in chunks of
  // whole blocks. Close() writes the final padded block and flushes `innerStream`; close the
  // returned stream first, then `innerStream`. Destroying it without Close() leaves the
  // ciphertext without its final block on purpose, so an abandoned write never looks complete.
  // Expects: `innerStream` outlives the returned stream; the Encryptor need not.
  EncryptingStream EncryptionStream(std::ostream& innerStream) const;

  // A read-only stream yielding the plaintext of the ciphertext read from `innerStream`, with
  // the padding removed at the end. A bad final block (wrong passphrase, another device's
  // file, truncation, damage) raises CipherError from the read that reaches the end, or from
  // Close(), which reads and checks whatever is left.
  // Expects: `innerStream` outlives the returned stream; the Encryptor need not.
  DecryptingStream DecryptionStream(std::istream& innerStream) const;

  // Derivation steps. Stateless; any thread.
  // GenerateKey: 32 characters of [0-9a-f] for any passphrase. Throws CipherError only if
  // libcrypto fails, never leaking a hash context.
  static std::string GenerateKey(std::string_view passphrase);
  // GenerateIV: 16 characters; depends only on the last 16 characters of `key`.
  // Expects: key.size() >= 16.
  static std::string GenerateIV(std::string_view key);
  // GetMd5Hash: the 32-character lower-case hexadecimal MD5 digest of `data`.
  static std::string GetMd5Hash(std::string_view data);
  // MixString: a fixed reordering with the same length and characters. With h = n / 2, take
  // the first half read from its end interleaved with the rest read from its end, then (odd n)
  // the first character of the rest: "abc" -> "acb", "abcd" -> "bdac", "abcde" -> "beadc".
  static std::string MixString(std::string_view s);

 private:
  friend class detail::EncryptingBuffer;
  friend class detail::DecryptingBuffer;

  // Shared with every stream made from this instance; libcrypto reference-counts it and
  // allows concurrent use.
  std::shared_ptr<evp_cipher_st> aes_;
  std::array<unsigned char, kKeySize> key_{};
  std::array<unsigned char, kIVSize> iv_{};
};

}  // namespace ObscureEncryption
