/*
 * Keeps the shared view model and passes each change of the table card on to the subscribed
 * listeners. SetCardModel hands the stored and the incoming model to the event, which works from a
 * snapshot of listener ids, and stores the incoming one last.
 */
#include "viewmodel/view_model.h"

#include <algorithm>
#include <stdexcept>

namespace ZeltViewModel {
namespace {

// The single slot behind instance() and SetInstance, built on the first call and so independent of
// the order in which other statics are initialised.
std::shared_ptr<ViewModel>& SharedViewModel() {
  static std::shared_ptr<ViewModel> viewModel;
  return viewModel;
}

}  // namespace

CardChangeEvent::Id CardChangeEvent::Subscribe(Listener listener) {
  if (!listener) throw std::invalid_argument("a card-change listener must be callable");
  // Ids count up from 1 and are not reused, so unsubscribing an old id, or 0, removes nothing.
  listeners.emplace_back(++lastId, std::move(listener));
  return lastId;
}

void CardChangeEvent::Unsubscribe(Id id) {
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void CardChangeEvent::Raise(const CardModelPtr& previous, const CardModelPtr& next) {
  // A listener may unsubscribe itself or others: each is looked up again before its turn.
  std::vector<Id> ids;
  // Listeners added during the raise are not in this list and wait for the next one.
  ids.reserve(listeners.size());
  for (const auto& entry : listeners) ids.push_back(entry.first);
  for (Id id : ids) {
    auto it = std::find_if(listeners.begin(), listeners.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it == listeners.end()) continue;
    Listener listener = it->second;  // a copy: the listener may unsubscribe itself
    listener(previous, next);
  }
}

ViewModel& ViewModel::instance() {
  auto& viewModel = SharedViewModel();
  if (!viewModel) viewModel = std::make_shared<ViewModel>();
  return *viewModel;
}

void ViewModel::SetInstance(std::shared_ptr<ViewModel> viewModel) {
  // Drops the slot's share of the old model; references from an earlier instance() stay valid only
  // while another owner holds it.
  SharedViewModel() = std::move(viewModel);
}

void ViewModel::SetCardModel(CardModelPtr model) {
  const CardModelPtr previous = currentCardModel;
  // If a listener throws, the line below is skipped and the previous model stays stored.
  onCardChange.Raise(previous, model);
  currentCardModel = std::move(model);
}

const std::map<int, std::string>& ViewModel::lawLevelTranslateMap() {
  static const std::map<int, std::string> map = {
      {-2, "law.title_wokeopolis"},  {-1, "law.title_liberal"},       {0, "law.title_neutral"},
      {1, "law.title_conservative"}, {2, "law.title_fundamentalist"},
  };
  return map;
}

}  // namespace ZeltViewModel
