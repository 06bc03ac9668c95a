/*
 * Exercises the card-change event through SetCardModel, and the handling of the shared instance.
 * Most tests build a local ViewModel; the last one replaces the shared one and has to clear it
 * again.
 */
#include "viewmodel/view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZeltViewModel {
namespace {

CardModelPtr Card(const std::string& name) {
  auto card = std::make_shared<CardModel>();
  card->name = name;
  return card;
}

// Gives a null model a printable name, since the first change has no previous card.
std::string NameOf(const CardModelPtr& card) {
  return card ? card->name : "(none)";
}

TEST(ViewModel, RaisesTheCardChangeWithThePreviousAndTheNewModelBeforeStoringIt) {
  ViewModel viewModel;
  std::vector<std::string> seen;
  viewModel.onCardChange.Subscribe([&](const CardModelPtr& previous, const CardModelPtr& next) {
    // Reads the stored model from inside the listener, which is what shows that storing comes
    // after the raise.
    seen.push_back(NameOf(previous) + " -> " + NameOf(next) + ", stored " +
                   NameOf(viewModel.cardModel()));
  });
  EXPECT_EQ(viewModel.cardModel(), nullptr);
  viewModel.SetCardModel(Card("c1"));
  viewModel.SetCardModel(Card("c2"));
  EXPECT_EQ(NameOf(viewModel.cardModel()), "c2");
  EXPECT_EQ(seen, (std::vector<std::string>{"(none) -> c1, stored (none)", "c1 -> c2, stored c1"}));
}

TEST(ViewModel, ListenersMayLeaveDuringARaiseAndAreNotCalledAfterwards) {
  ViewModel viewModel;
  std::vector<std::string> calls;
  // Both ids are captured by reference, so the first listener sees the values assigned by the time
  // of the raise, not this 0.
  CardChangeEvent::Id second = 0;
  CardChangeEvent::Id first =
      viewModel.onCardChange.Subscribe([&](const CardModelPtr&, const CardModelPtr&) {
        calls.push_back("first");
        viewModel.onCardChange.Unsubscribe(first);
        viewModel.onCardChange.Unsubscribe(second);
      });
  second = viewModel.onCardChange.Subscribe(
      [&](const CardModelPtr&, const CardModelPtr&) { calls.push_back("second"); });
  viewModel.onCardChange.Subscribe(
      [&](const CardModelPtr&, const CardModelPtr&) { calls.push_back("third"); });
  viewModel.SetCardModel(Card("c1"));
  viewModel.SetCardModel(Card("c2"));
  // In the first raise "first" removes itself and "second", whose turn is then skipped, and
  // "third" still runs; the second raise reaches "third" alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
  EXPECT_EQ(viewModel.onCardChange.ListenerCount(), 1u);
  EXPECT_THROW(viewModel.onCardChange.Subscribe(nullptr), std::invalid_argument);
}

TEST(ViewModel, NamesTheTitleOfEachLawLevel) {
  const auto& map = ViewModel::lawLevelTranslateMap();
  EXPECT_EQ(map, (std::map<int, std::string>{{-2, "law.title_wokeopolis"},
                                             {-1, "law.title_liberal"},
                                             {0, "law.title_neutral"},
                                             {1, "law.title_conservative"},
                                             {2, "law.title_fundamentalist"}}));
}

TEST(ViewModel, TheProcessViewModelIsTheOneSetOrOneMadeOnFirstUse) {
  auto mine = std::make_shared<ViewModel>();
  ViewModel::SetInstance(mine);
  EXPECT_EQ(&ViewModel::instance(), mine.get());
  ViewModel::SetInstance(nullptr);
  // `mine` still keeps the old model alive, so a newly created one cannot share its address.
  EXPECT_NE(&ViewModel::instance(), mine.get());
  EXPECT_EQ(ViewModel::instance().cardModel(), nullptr);
  // Leaves the slot empty, so that nothing from this test carries over to later users of
  // instance().
  ViewModel::SetInstance(nullptr);
}

}  // namespace
}  // namespace ZeltViewModel
