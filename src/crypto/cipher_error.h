// CipherError: the one exception type of the crypto layer.
//
// Raised for a ciphertext that does not decrypt (wrong passphrase, a file from another device,
// truncation, damage), for a failed read or write of the stream underneath, and for the rare
// failure of libcrypto itself. Callers that treat unreadable files as damaged catch this type;
// its message is plain text suitable for a log line.
#pragma once

#include <stdexcept>

namespace ObscureEncryption {

class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ObscureEncryption
