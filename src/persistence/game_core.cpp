#include "persistence/game_core.h"

#include <exception>
#include <optional>

#include "crypto/key_material.h"
#include "game/history_state.h"
#include "game/kelo_binary_factory.h"
#include "persistence/async_json_file_reader.h"

namespace ZeltUtility {

namespace {

// The file of the configuration asset, for messages; the label when the catalogue has none.
std::string ConfigurationAssetFile() {
  const auto catalogue = AsyncJsonFileReader::Catalogue();
  if (catalogue) {
    const auto locations = catalogue->LocationsForLabel("KeloConfig");
    if (!locations.empty()) return locations.front().File().string();
  }
  return "KeloConfig";
}

}  // namespace

GameCore::GameCore(SaveSystem& Saves) : saves_(Saves) {}

Task<void> GameCore::InitGameCore() {
  // Three reads overlap: the asset (its file on the asset loader, then its decryption and the
  // engine on this thread), the saved state and the past file (wholly on the save system's
  // worker, in that order, from the first moment). Each is awaited to its end whatever becomes
  // of the others, and their errors count in the order state, past, asset, engine, so the
  // effects (reports, files set aside) and the outcome are those of reading the state first.
  auto configLoad = AsyncJsonFileReader::LoadJsonFileAsStream("KeloConfig", ObscureEncryption::KeyMaterial());
  configLoad.Start();
  auto savedState = saves_.GetGameState(false);
  savedState.Start();
  auto pastState = saves_.GetPastGameState();
  pastState.Start();

  std::optional<std::string> config;
  std::exception_ptr configError, factoryError, stateError, pastError;
  try {
    config = co_await std::move(configLoad);
  } catch (...) {
    configError = std::current_exception();
  }
  // With a saved state the factory never reads the asset's own tree (see CreateCardDealer).
  std::optional<ZeltCardKeloGame::KeloBinaryFactory> factory;
  if (config) {
    try {
      factory.emplace(*config);
    } catch (const std::exception& error) {
      // The graph reader's message says what is wrong and where in the bytes; the player (or
      // support) also needs to know which file to replace.
      factoryError = std::make_exception_ptr(ConfigError(ConfigurationAssetFile(), error.what()));
    }
    config.reset();
  }
  std::shared_ptr<ZeltCardKeloGame::KeloRootState> saved, past;
  try {
    saved = co_await std::move(savedState);
  } catch (...) {
    stateError = std::current_exception();
  }
  try {
    past = co_await std::move(pastState);
  } catch (...) {
    pastError = std::current_exception();
  }
  for (const std::exception_ptr& error : {stateError, pastError, configError, factoryError})
    if (error) std::rethrow_exception(error);
  if (!factory) throw ConfigError("KeloConfig", "the configuration asset could not be loaded");

  resumedSavedState_ = saved != nullptr;
  gameService_ = std::make_shared<ZeltCardKeloGame::KeloGameService>(*factory, std::move(saved));
  gameState_ = gameService_->GameState();
  if (past) {
    gameState_->Set(past);
    co_await saves_.SaveGameState(gameState_, false, true);
  }
  coreInitialized_ = true;
}

AcrossSceneVariableCarrier& AcrossSceneVariableCarrier::Instance() {
  static AcrossSceneVariableCarrier carrier;
  return carrier;
}

}  // namespace ZeltUtility
