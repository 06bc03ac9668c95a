/*
 * Turns a dealer into one string of length-prefixed parts and back. Reading has two stages: the
 * constructor splits the bytes, restores and checks the engine, hands the card pages to the
 * registry and copies the state part aside; CreateCardDealer then attaches the caller's tree or
 * the one parsed from that copy. SerializeCardDealer writes the parts in the order in which Split
 * expects them, so the two must change together, along with the format number.
 */
#include "game/kelo_binary_factory.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/card_page_archive.h"
#include "engine/rule_registry.h"
#include "game/game_classes.h"
#include "game/kelo_root_state.h"
#include "reflect/graph_io.h"

namespace ZeltCardKeloGame {

namespace {

using ZeltUtility::GraphError;

constexpr std::string_view kEngineMagic = "KELOENGN";
constexpr std::string_view kGraphMagic = "KELOGRPH";
// 2: the per-card pages apart, between the engine and the state tree. 1 (without them) is
// still read.
constexpr uint32_t kEngineFormat = 2;

// Emits the low byte first whatever the host's byte order: 2 in four bytes is 02 00 00 00. At most
// 8 bytes, the width of the value.
void AppendLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// Reads `bytes` little-endian bytes at `at` and moves past them; the caller checked the size.
uint64_t TakeLittleEndian(std::string_view data, size_t& at, int bytes) {
  uint64_t value = 0;
  // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would otherwise
  // extend its sign over the higher bytes.
  for (int i = 0; i < bytes; ++i) value |= uint64_t(static_cast<unsigned char>(data[at + i])) << (8 * i);
  at += static_cast<size_t>(bytes);
  return value;
}

// The views borrow the bytes given to Split and are valid no longer than those; what is needed
// later has to be copied.
struct Sections {
  std::string_view engine;
  std::string_view cardPages;  // empty in format 1: the pages are in the engine's graph
  std::string_view state;
  bool single = false;  // one dealer graph that holds its trees itself
};

Sections Split(std::string_view bytes) {
  // The whole input, magic included, goes on as the engine part.
  if (bytes.starts_with(kGraphMagic)) return {bytes, {}, {}, true};
  if (!bytes.starts_with(kEngineMagic)) throw GraphError("persisted engine: not an engine (bad header)");
  size_t at = kEngineMagic.size();
  auto need = [&](size_t n, const char* what) {
    // The position never passes the end, so the subtraction cannot wrap, whereas adding a huge
    // length to the position could.
    if (bytes.size() - at < n) throw GraphError(std::string("persisted engine: cut short in ") + what);
  };
  need(4, "the header");
  const uint64_t format = TakeLittleEndian(bytes, at, 4);
  if (format != 1 && format != kEngineFormat)
    throw GraphError("persisted engine: unsupported format " + std::to_string(format));
  Sections sections;
  std::vector<std::pair<std::string_view*, const char*>> parts{{&sections.engine, "the engine"}};
  // Format 1 skips this part, so cardPages stays empty and the constructor defers nothing.
  if (format == kEngineFormat) parts.emplace_back(&sections.cardPages, "the card pages");
  parts.emplace_back(&sections.state, "the state tree");
  for (auto [part, what] : parts) {
    need(8, what);
    const uint64_t length = TakeLittleEndian(bytes, at, 8);
    need(length, what);  // also bounds a length from outside before it is used
    *part = bytes.substr(at, static_cast<size_t>(length));
    at += static_cast<size_t>(length);
  }
  if (at != bytes.size()) throw GraphError("persisted engine: trailing bytes after the state tree");
  return sections;
}

}  // namespace

KeloBinaryFactory::KeloBinaryFactory(std::string_view Bytes, const ZeltUtility::ClassRegistry* Registry)
    : registry_(Registry ? *Registry : GameClasses()) {
  const Sections sections = Split(Bytes);
  dealer_ = ZeltUtility::ReadGraph<ZeltCardGameEngine::CardDealer>(sections.engine, registry_);
  if (!dealer_->GetRuleRegistry() || !dealer_->GetGameContext())
    throw GraphError("object graph: the dealer has no rule registry or context");
  const auto& context = dealer_->GetGameContext();
  if (!context->GetCardPool()) throw GraphError("object graph: the engine has no card pool");
  if (sections.single) {
    // The tree stays in the context and stateGraph_ stays empty, so CreateCardDealer keeps this
    // tree unless it is given another.
    if (!std::dynamic_pointer_cast<KeloRootState>(context->GetRealState()))
      throw GraphError("object graph: the engine has no game state");
  } else {
    // A tree inside the engine would be a second, stale copy of the one persisted beside it.
    if (context->GetRealState() || context->GetPredictionState())
      throw GraphError("persisted engine: the engine holds a state tree of its own");
    if (sections.state.empty()) throw GraphError("persisted engine: no game state");
    stateGraph_ = sections.state;
  }
  const auto& registry = dealer_->GetRuleRegistry();
  registry->CheckRestoredWiring();
  if (!sections.cardPages.empty()) {
    // Read card by card as the match reaches them: most of them are not dealt in one launch.
    registry->DeferCardPages(
        std::make_unique<ZeltCardGameEngine::CardPageArchive>(std::string(sections.cardPages), registry_));
  }
}

// The temporary string lives until the delegated constructor returns, which is enough because the
// state and the card pages are copied out of it.
KeloBinaryFactory::KeloBinaryFactory(std::istream& Config, const ZeltUtility::ClassRegistry* Registry)
    : KeloBinaryFactory(std::string(std::istreambuf_iterator<char>(Config), {}), Registry) {}

ZeltCardGameEngine::CardDealerPtr KeloBinaryFactory::CreateCardDealer(ZeltCardGameEngine::GameStatePtr State) {
  const auto& context = dealer_->GetGameContext();
  if (!State && !stateGraph_.empty()) State = ZeltUtility::ReadGraph<KeloRootState>(stateGraph_, registry_);
  if (State) context->SetRealState(std::move(State));
  // Releases the buffer, also when the caller's tree was used. A later call without a tree returns
  // the same dealer with the state it has by then. If the read above throws, the bytes are kept.
  std::string().swap(stateGraph_);
  return dealer_;
}

std::string SerializeCardDealer(const ZeltCardGameEngine::CardDealer& Dealer) {
  const auto& registry = Dealer.GetRuleRegistry();
  // A dealer without a registry or a context can still be written, with an empty state part, but
  // the constructor refuses to restore it.
  const ZeltCardGameEngine::GameContext* context = registry ? registry->GetGameContext().get() : nullptr;
  std::string engine, cardPages;
  {
    std::optional<ZeltCardGameEngine::RuleRegistry::CardPagesOut> pages;
    if (registry) pages.emplace(*registry);
    ZeltUtility::GraphWriter writer(engine);
    if (context) {
      // Must come before WriteObject, which would otherwise follow the context into both trees.
      // The constructor rejects an engine part that holds one.
      writer.WriteAsNull(context->GetRealState().get());
      writer.WriteAsNull(context->GetPredictionState().get());
    }
    writer.WriteObject(&Dealer);
    if (pages) cardPages = ZeltCardGameEngine::WriteCardPageArchive(pages->Pickup(), pages->Responses(), context, writer);
  }
  const std::string state =
      context && context->GetRealState() ? ZeltUtility::WriteGraph(*context->GetRealState()) : std::string();
  std::string out(kEngineMagic);
  // 4 bytes for the format and 24 for three lengths of 8 bytes.
  out.reserve(kEngineMagic.size() + 4 + 24 + engine.size() + cardPages.size() + state.size());
  AppendLittleEndian(out, kEngineFormat, 4);
  for (const std::string* part : std::initializer_list<const std::string*>{&engine, &cardPages, &state}) {
    AppendLittleEndian(out, part->size(), 8);
    out += *part;
  }
  return out;
}

}  // namespace ZeltCardKeloGame
