#include "persistence/test_support.h"

#include <algorithm>

#include "game/history_state.h"
#include "game/log_state.h"

namespace ZeltUtility::testing {

using namespace ZeltCardKeloGame;

std::shared_ptr<KeloRootState> MakeStateTree(int counter, int characters) {
  auto root = std::make_shared<KeloRootState>("root");
  root->Set(std::make_shared<HistoryState>("History"));

  auto log = std::make_shared<LogState>("Log");
  log->SetIsContainer(true);
  root->Set(log);
  for (int s = 0; s < 4; ++s) {
    auto section = std::make_shared<LogState>("section" + std::to_string(s));
    section->SetIsContainer(true);
    log->Set(section);
    for (int l = 0; l < 8; ++l) {
      auto leaf = std::make_shared<LogState>("log" + std::to_string(l));
      leaf->MaxEntries = s * 100 + l;
      section->Set(leaf);
    }
  }

  auto people = std::make_shared<KeloGameState>("Characters");
  root->Set(people);
  for (int c = 0; c < characters; ++c) {
    auto character = std::make_shared<KeloGameState>("c" + std::to_string(c));
    character->Set(std::make_shared<KeloGameState>("Seen"));
    people->Set(character);
  }

  auto past = std::make_shared<PastHistoryState>("PastHistory");
  past->Set(std::make_shared<HistoryState>("History"));
  past->Set(std::make_shared<LogState>("Log"));
  root->Set(past);

  SetCounter(*root, counter);
  return root;
}

int Counter(KeloRootState& root) {
  auto history = std::dynamic_pointer_cast<HistoryState>(root.Get("History"));
  return history ? history->Round : -1;
}

int PastCounter(const std::shared_ptr<KeloRootState>& past) {
  auto history = std::dynamic_pointer_cast<PastHistoryState>(past);
  return history ? history->TotalMatches : -1;
}

void SetCounter(KeloRootState& root, int counter) {
  std::dynamic_pointer_cast<HistoryState>(root.Get("History"))->Round = counter;
  if (auto past = std::dynamic_pointer_cast<PastHistoryState>(root.Get("PastHistory"))) {
    past->TotalMatches = counter;
  }
}

namespace {

void DescribeInto(const ZeltCardGameEngine::GameState& node, const std::string& path,
                  std::string& out) {
  out += path + " " + node.GetClassInfo().QualifiedName();
  if (auto* log = dynamic_cast<const LogState*>(&node)) {
    out += " MaxEntries=" + std::to_string(log->MaxEntries) +
           " IsContainer=" + std::to_string(log->IsContainer());
  }
  if (auto* history = dynamic_cast<const HistoryState*>(&node)) {
    out += " Round=" + std::to_string(history->Round);
  }
  if (auto* past = dynamic_cast<const PastHistoryState*>(&node)) {
    out += " TotalMatches=" + std::to_string(past->TotalMatches);
  }
  out += "\n";
  for (const auto& [id, child] : node.Children()) DescribeInto(*child, path + "/" + id, out);
}

}  // namespace

std::string Describe(const ZeltCardGameEngine::GameState& root) {
  std::string out;
  DescribeInto(root, root.ID(), out);
  return out;
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ZeltUtility::testing
