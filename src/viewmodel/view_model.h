// ViewModel: the one shared place of the display models — the model of the card on the table,
// with an event for its change, and the character models.
//
// onCardChange tells the views that follow the table card (the card's texts and corners, the
// dice) which card left and which came: a listener gets the previous model (null before the
// first card) and the new one, and runs before the new model is stored, so cardModel() still
// answers the previous card inside it.
//
// Instances: the presentation uses instance(), the one given to SetInstance or one created on
// first use; tests construct their own.
//
// Thread: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "viewmodel/card_model.h"
#include "viewmodel/character_models_db.h"

namespace ZeltViewModel {

using CardModelPtr = std::shared_ptr<const CardModel>;

// Listeners of a change of the table card's model, called in the order they subscribed.
class CardChangeEvent {
 public:
  using Listener = std::function<void(const CardModelPtr& previous, const CardModelPtr& next)>;
  using Id = std::uint64_t;

  // Expects a callable listener (std::invalid_argument otherwise). The id removes it again.
  Id Subscribe(Listener listener);
  void Unsubscribe(Id id);
  // Calls every listener subscribed when the raise began and still subscribed at its turn.
  void Raise(const CardModelPtr& previous, const CardModelPtr& next);
  std::size_t ListenerCount() const { return listeners.size(); }

 private:
  std::vector<std::pair<Id, Listener>> listeners;
  Id lastId = 0;
};

class ViewModel {
 public:
  ViewModel() = default;
  ViewModel(const ViewModel&) = delete;
  ViewModel& operator=(const ViewModel&) = delete;

  // The process's view model: the one given to SetInstance, else one created on first use.
  static ViewModel& instance();
  // Replaces the process's view model; nullptr drops it, so that the next instance() creates
  // a fresh one.
  static void SetInstance(std::shared_ptr<ViewModel> viewModel);

  // The model of the card on the table; null until the first card is loaded.
  const CardModelPtr& cardModel() const { return currentCardModel; }
  // Raises onCardChange (previous, model), then stores the model.
  void SetCardModel(CardModelPtr model);

  CardChangeEvent onCardChange;
  CharacterModelsDB characterModelsDB;

  // Law level (-2..2) -> the translation key of its title.
  static const std::map<int, std::string>& lawLevelTranslateMap();

 private:
  CardModelPtr currentCardModel;
};

}  // namespace ZeltViewModel
