// Lower-case hexadecimal rendering of digest bytes, shared by the MD5 and SHA-1 helpers.
// Internal to the crypto layer: both hashes must render identically ("x2" per byte, no
// separators), because the rendered text is what enters key derivation.
#pragma once

#include <cstddef>
#include <string>

namespace ObscureEncryption::detail {

// Two lower-case hexadecimal digits per byte, in order. Any thread.
inline std::string ToLowerHex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(count * 2, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace ObscureEncryption::detail
