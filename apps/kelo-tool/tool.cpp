#include "tool.h"

#include "command.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "documents.h"
#include "engine/engine_classes.h"
#include "game/card_table_state.h"
#include "game/kelo_binary_factory.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "crypto/encryptor.h"
#include "crypto/key_material.h"
#include "engine/card_dealer.h"
#include "game/game_classes.h"
#include "persistence/configuration_export.h"
#include "persistence/state_file.h"
#include "reflect/graph_io.h"
#include "runtime/device_id.h"

#include <fstream>
#include <iterator>

namespace KeloTool {

namespace {

using ZeltCardKeloGame::KeloGameService;
using ZeltCardKeloGame::KeloJsonFactory;

std::vector<std::string> SplitAnswers(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.push_back(item);
  return out;
}

std::string TableCard(KeloGameService& service) {
  auto table = service.GameState()->CardTable();
  return table ? table->TableCard : std::string();
}

// Seeds every shared generator, so that a run is repeatable.
void Seed(uint64_t seed) {
  ZeltCardKeloGame::KeloGameRule::Rand().Seed(seed);
  ZeltCardKeloGame::KeloGameState::Rand().Seed(seed + 1);
}

int Validate(const std::vector<std::string>& configs, std::ostream& out) {
  KeloJsonFactory factory(LoadDocuments(configs));
  KeloGameService service(factory, nullptr);
  auto dealer = service.GetCardDealer();
  out << "ok: " << dealer->GetGameContext()->GetCardPool()->Count() << " cards, "
      << dealer->GetRuleRegistry()->Count() << " rules, " << service.GameState()->DeepCount() << " states\n";
  return 0;
}

// Throws, naming the round and the card, unless answer is a response of the card on the table;
// the engine would otherwise play the round with no response rule and go on silently.
void RequireResponse(KeloGameService& service, int round, const std::string& answer) {
  const std::string card = TableCard(service);
  const auto data = card.empty() ? nullptr : service.CardData(card);
  if (data && data->Responses.Contains(answer)) return;
  std::string responses;
  if (data)
    for (const auto& response : data->Responses) responses += (responses.empty() ? "" : ", ") + response;
  throw std::runtime_error("round " + std::to_string(round) + ": \"" + answer + "\" is not a response of the card \"" +
                           card + "\"" + (responses.empty() ? " (it has none)" : " (its responses: " + responses + ")"));
}

int Play(const std::vector<std::string>& configs, std::optional<uint64_t> seed, const std::string& answers,
         bool dump, std::ostream& out) {
  if (seed) Seed(*seed);
  KeloJsonFactory factory(LoadDocuments(configs));
  KeloGameService service(factory, nullptr);
  if (!dump) out << TableCard(service) << "\n";
  int round = 0;
  for (const auto& answer : SplitAnswers(answers)) {
    RequireResponse(service, ++round, answer);
    service.CatchResponse(TableCard(service), answer);
    if (!dump) out << TableCard(service) << "\n";
  }
  if (dump) out << ZeltCardGameEngine::DumpState(*service.GameState()).dump(2) << "\n";
  return 0;
}

int Export(const std::vector<std::string>& configs, const std::string& output, std::ostream& out) {
  ZeltUtility::WriteConfigurationAsset(ZeltCardKeloGame::KeloJsonFactory::Merge(LoadDocuments(configs)), output,
                                       ObscureEncryption::KeyMaterial());
  out << "wrote " << output << "\n";
  return 0;
}

// Prints the tree of a save file, or of a configuration asset's engine.
int InspectSave(const std::string& file, const std::optional<std::string>& deviceId, bool asset, std::ostream& out) {
  if (asset) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot open the file");
    ObscureEncryption::Encryptor encryptor(ObscureEncryption::ConfigurationPassphrase());
    auto plain = encryptor.DecryptionStream(in);
    std::string bytes((std::istreambuf_iterator<char>(plain)), std::istreambuf_iterator<char>());
    plain.Close();
    // The factory refuses an engine without a context or a state tree.
    ZeltCardKeloGame::KeloBinaryFactory factory(bytes);
    const auto state = factory.CreateCardDealer(nullptr)->GetGameContext()->GetRealState();
    out << ZeltCardGameEngine::DumpState(*state).dump(2) << "\n";
    return 0;
  }
  ObscureEncryption::Encryptor encryptor(
      ObscureEncryption::SavePassphrase(deviceId ? *deviceId : ZeltUtility::DeviceUniqueIdentifier()));
  auto state = ZeltUtility::ReadStateFile(file, encryptor);
  out << ZeltCardGameEngine::DumpState(*state).dump(2) << "\n";
  return 0;
}

// The names of the subcommands, for the message of an unknown one.
std::string SubcommandNames(CLI::App& app) {
  std::string names;
  for (const CLI::App* sub : app.get_subcommands({})) names += (names.empty() ? "" : ", ") + sub->get_name();
  return names;
}

}  // namespace

void AddCoreCommands(CLI::App& app, std::vector<Command>& commands) {
  struct Options {
    std::vector<std::string> configs;
    std::optional<uint64_t> seed;
    std::string answers;
    bool dump = false;
    std::string output;
    std::string file;
    std::optional<std::string> deviceId;
    bool asset = false;
  };
  auto o = std::make_shared<Options>();

  auto* validate = app.add_subcommand("validate", "Build a fresh engine from the merged documents and report");
  validate->add_option("configs", o->configs, "Configuration documents, merged in order")
      ->required()
      ->check(CLI::ExistingFile);
  commands.push_back({validate, [o](std::ostream& out, std::ostream&) { return Validate(o->configs, out); }});

  auto* run = app.add_subcommand("run", "Play a fresh match with scripted answers; print the table card of each round");
  run->add_option("configs", o->configs, "Configuration documents, merged in order")->required()->check(CLI::ExistingFile);
  run->add_option("--seed", o->seed, "Seed of every shared random generator");
  run->add_option("--answers", o->answers, "Answers, comma-separated, each given to the table card of its round");
  run->add_flag("--dump", o->dump, "Print the final state tree as JSON instead");
  commands.push_back({run, [o](std::ostream& out, std::ostream&) {
                        return Play(o->configs, o->seed, o->answers, o->dump, out);
                      }});

  auto* exportCommand =
      app.add_subcommand("export", "Build the encrypted configuration asset from the merged documents");
  exportCommand->add_option("configs", o->configs, "Configuration documents, merged in order")
      ->required()
      ->check(CLI::ExistingFile);
  exportCommand->add_option("-o,--output", o->output, "The asset file to write")->required();
  commands.push_back({exportCommand, [o](std::ostream& out, std::ostream&) { return Export(o->configs, o->output, out); }});

  auto* inspect =
      app.add_subcommand("inspect-save", "Decrypt a save file (or a configuration asset) and print its tree");
  inspect->add_option("file", o->file, "The file")->required()->check(CLI::ExistingFile);
  inspect->add_option("--device-id", o->deviceId, "The device identifier the save was written with (default: this device)");
  inspect->add_flag("--asset", o->asset, "The file is a configuration asset");
  commands.push_back({inspect, [o](std::ostream& out, std::ostream&) {
                        return InspectSave(o->file, o->deviceId, o->asset, out);
                      }});

  auto* deviceId = app.add_subcommand(
      "device-id", "Print this machine's device identifier, the one its saves are written with (for inspect-save --device-id)");
  commands.push_back({deviceId, [](std::ostream& out, std::ostream&) {
                        out << ZeltUtility::DeviceUniqueIdentifier() << "\n";
                        return 0;
                      }});
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"kelo-tool: build, check and play Kelo game configurations"};
  app.require_subcommand(1);
  std::vector<Command> commands;
  AddCoreCommands(app, commands);
  AddPlayCommand(app, commands);
  AddDesignerCommands(app, commands);
  AddStringsCommands(app, commands);

  // CLI11 takes an unknown first word for a stray argument and only says that a subcommand is
  // required.
  const auto known = [&app](const std::string& name) {
    for (const CLI::App* sub : app.get_subcommands({}))
      if (sub->check_name(name)) return true;
    return false;
  };
  if (!args.empty() && !args.front().empty() && args.front().front() != '-' && !known(args.front())) {
    err << "error: unknown subcommand \"" << args.front() << "\"; the subcommands are " << SubcommandNames(app)
        << " (kelo-tool --help tells more)\n";
    return static_cast<int>(CLI::ExitCodes::ExtrasError);
  }
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err);
  }
  try {
    for (auto& command : commands)
      if (command.subcommand->parsed()) return command.run(out, err);
  } catch (const std::exception& e) {
    err << "error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace KeloTool
