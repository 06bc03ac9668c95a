// A save file from outside, through the whole read path: the bytes on disk, the cipher and
// its padding, then the graph reader. The seeds are real saves under the target's own
// passphrase, so mutations reach the padding check and, past it, the reader.
//
// Documented outcomes for a damaged file: CipherError (padding, length), GraphError (the
// plaintext), std::system_error (the file cannot be read). A tree that is read must also
// survive the deep copy every prediction makes of it.
#include <system_error>

#include "crypto/cipher_error.h"
#include "crypto/encryptor.h"
#include "crypto/key_material.h"
#include "fuzz_support.h"
#include "persistence/state_file.h"
#include "reflect/graph_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ObscureEncryption::Encryptor encryptor(
      ObscureEncryption::SavePassphrase(KeloFuzz::kDeviceId, KeloFuzz::kKeyMaterial));
  static const std::filesystem::path file = KeloFuzz::ScratchFolder() / "data";
  KeloFuzz::WriteFile(file, KeloFuzz::Bytes(data, size));
  try {
    auto state = ZeltUtility::ReadStateFile(file, encryptor);
    (void)state->DeepClone()->DeepCount();
  } catch (const ObscureEncryption::CipherError&) {
  } catch (const ZeltUtility::GraphError&) {
  } catch (const std::system_error&) {
  }
  return 0;
}
