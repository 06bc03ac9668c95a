#include "persistence/state_file.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "game/game_classes.h"
#include "reflect/graph_io.h"
#include "runtime/atomic_file.h"
#include "runtime/log.h"

namespace ZeltUtility {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& path, const char* step, int error) {
  throw std::system_error(error, std::generic_category(),
                          std::string(step) + " \"" + path.string() + "\"");
}

bool IsInsideALargerTree(const ZeltCardGameEngine::GameState& state) {
  if (state.ParentState()) return true;
  const auto root = state.RootState();
  return root && root.get() != &state;
}

std::string Encrypt(const ZeltCardKeloGame::KeloRootState& state,
                    const ObscureEncryption::Encryptor& encryptor) {
  // A clone of an inner node has no parent and no root; the reader's caller attaches it.
  const std::string plain =
      IsInsideALargerTree(state) ? WriteGraph(*state.DeepClone()) : WriteGraph(state);
  std::ostringstream cipher(std::ios::binary);
  auto stream = encryptor.EncryptionStream(cipher);
  stream.write(plain.data(), static_cast<std::streamsize>(plain.size()));
  stream.Close();
  return std::move(cipher).str();
}

}  // namespace

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

std::shared_ptr<ZeltCardKeloGame::KeloRootState> ReadStateFile(
    const fs::path& path, const ObscureEncryption::Encryptor& encryptor) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail(path, "cannot open", errno);
  // The plain text is never longer than the ciphertext: with the file's size known, one read
  // decrypts it straight into place. The loop only matters for a file that grows meanwhile.
  std::error_code sizeError;
  const auto size = fs::file_size(path, sizeError);
  std::string plain(sizeError ? 0 : static_cast<std::size_t>(size), '\0');
  {
    auto stream = encryptor.DecryptionStream(file);
    std::size_t used = 0;
    for (;;) {
      if (used == plain.size()) plain.resize(std::max<std::size_t>(plain.size() * 2, 64 * 1024));
      stream.read(plain.data() + used, static_cast<std::streamsize>(plain.size() - used));
      used += static_cast<std::size_t>(stream.gcount());
      if (!stream) break;
    }
    plain.resize(used);
    stream.Close();  // the padding check: a wrong key or a cut file fails here at the latest
  }
  if (file.bad()) Fail(path, "cannot read", errno);
  return ReadGraph<ZeltCardKeloGame::KeloRootState>(plain, ZeltCardKeloGame::GameClasses());
}

void WriteStateFile(const fs::path& path, const ZeltCardKeloGame::KeloRootState& state,
                    const ObscureEncryption::Encryptor& encryptor) {
  const std::string bytes = Encrypt(state, encryptor);
  WriteFileAtomicallyThrough(path, WithSuffix(path, kPartialFileSuffix), bytes, 0600);
}

std::string SetAsideUnreadableFile(const fs::path& path) {
  const fs::path aside = WithSuffix(path, kCorruptFileSuffix);
  std::error_code error;
  fs::rename(path, aside, error);
  if (!error) return "has been moved to \"" + aside.string() + "\"";
  if (error == std::errc::no_such_file_or_directory) return "was already gone";
  // Left in place, the file would be rotated over the good backup by the next save; removing
  // it is the lesser loss.
  std::error_code removeError;
  fs::remove(path, removeError);
  LogWarning("The unreadable file \"" + path.string() + "\" could not be moved to \"" +
             aside.string() + "\" (" + error.message() + ")" +
             (removeError ? "; it could not be removed either (" + removeError.message() + ")."
                          : "; it was removed."));
  return removeError ? "could not be moved aside from \"" + path.string() + "\"" : "has been deleted";
}

}  // namespace ZeltUtility
