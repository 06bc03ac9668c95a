#include "persistence/game_core.h"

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
  gameState_ = co_await saves_.GetGameState(false);
  ZeltCardKeloGame::KeloBinaryFactory factory(*config);
  gameService_ = std::make_shared<ZeltCardKeloGame::KeloGameService>(factory, gameState_);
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
