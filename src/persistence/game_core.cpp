#include "persistence/game_core.h"

#include <exception>
#include <optional>

#include "crypto/key_material.h"
#include "game/history_state.h"
#include "game/kelo_binary_factory.h"
#include "persistence/async_json_file_reader.h"

namespace ZeltUtility {

GameCore::GameCore(SaveSystem& Saves) : saves_(Saves) {}

Task<void> GameCore::InitGameCore() {
  std::optional<std::string> config =
      co_await AsyncJsonFileReader::LoadJsonFileAsStream("KeloConfig", ObscureEncryption::KeyMaterial());
  if (!config) throw ConfigError("KeloConfig", "the configuration asset could not be loaded");
  // The saved state is read and restored on the worker while this thread restores the
  // engine from the asset; the two share nothing. The read is always awaited to its end
  // before anything else happens, and its error wins over the engine's, so the effects
  // (reports, files set aside) and the outcome are those of reading the state first.
  auto savedState = saves_.GetGameState(false);
  savedState.Start();
  std::optional<ZeltCardKeloGame::KeloBinaryFactory> factory;
  std::exception_ptr factoryError;
  try {
    factory.emplace(*config);
  } catch (...) {
    factoryError = std::current_exception();
  }
  gameState_ = co_await std::move(savedState);
  if (factoryError) std::rethrow_exception(factoryError);
  gameService_ = std::make_shared<ZeltCardKeloGame::KeloGameService>(*factory, gameState_);
  gameState_ = gameService_->GameState();
  std::shared_ptr<ZeltCardKeloGame::KeloRootState> past = co_await saves_.GetPastGameState();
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
