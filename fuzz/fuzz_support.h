// Shared pieces of the fuzz targets: a private scratch folder, file writing, and the
// repeatable engine set-up every target that plays a round needs.
//
// Contract of every target: LLVMFuzzerTestOneInput catches only the errors its loader
// documents for damaged input; anything else (another exception type, a sanitizer report,
// a hang past -timeout, memory past -rss_limit_mb) is a finding.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/card_pool.h"
#include "game/card_table_state.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_state.h"
#include "game/kelo_root_state.h"

namespace KeloFuzz {

// The device whose passphrase the save-file target decrypts with, and the seeds are
// encrypted under; the key material is the shipped one.
inline constexpr std::string_view kDeviceId = "fuzz-device-0001";
inline constexpr std::string_view kKeyMaterial = "WQTB";

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own, made on first use and removed at exit: in memory
// (/dev/shm) when the system has it, since every input is written and flushed there, else
// under the temporary folder. Targets write each input there, because the loaders under
// test read files.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "kelo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    std::filesystem::path made(pattern);
    static struct Remover {
      std::filesystem::path path;
      ~Remover() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
      }
    } remover{made};
    return made;
  }();
  return folder;
}

// Replaces `file` with exactly `bytes`. A scratch write that fails is a broken harness, not
// a finding about the loader, so it aborts loudly.
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "fuzz harness: cannot write %s\n", file.c_str());
    std::abort();
  }
}

// The same generators on every input, so that a finding replays.
inline void SeedGenerators() {
  ZeltCardKeloGame::KeloGameRule::Rand().Seed(1);
  ZeltCardKeloGame::KeloGameState::Rand().Seed(2);
}

// The card on the table of a Kelo tree, or empty when the tree has no table.
inline std::string TableCard(ZeltCardKeloGame::KeloRootState& root) {
  auto table = root.CardTable();
  return table ? table->TableCard : std::string();
}

// The response a player would give in round `round`: the card's responses in turn, "0" for
// a card without any (the engine must cope with an answer the card does not offer).
inline std::string ResponseFor(const ZeltCardGameEngine::GameCardPtr& card, int round) {
  if (!card || card->Responses.empty()) return "0";
  const int index = round % static_cast<int>(card->Responses.size());
  int i = 0;
  for (const std::string& response : card->Responses) {
    if (i++ == index) return response;
  }
  return "0";
}

}  // namespace KeloFuzz
