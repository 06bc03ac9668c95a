#include "view/card/card_demo_director.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "view/card/card_drag_controller.h"
#include "view/card/card_info_loader.h"
#include "view/card/card_text.h"
#include "view/card/dice_roll_controller.h"
#include "view/flow/game_events.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics {

using Kelo::Platform::Vec2;

namespace {

// Where the card is pulled, corner by corner (drag coordinates).
constexpr Vec2 kCorners[4] = {{-16, 24}, {16, 24}, {16, -24}, {-16, -24}};

std::shared_ptr<ZeltViewModel::CardModel> Model(std::vector<std::string> responses,
                                                std::vector<std::string> texts,
                                                std::vector<std::string> tags) {
  auto model = std::make_shared<ZeltViewModel::CardModel>();
  model->name = "demo";
  ZeltUtility::OrderedSet<std::string> set;
  for (const auto& r : responses) set.Add(r);
  model->SetAnswers(set);
  for (std::size_t i = 0; i < model->answers.size() && i < texts.size(); ++i) model->answers[i] = texts[i];
  model->SetBlockedAnswers({});
  model->tags = std::move(tags);
  return model;
}

}  // namespace

void CardDemoDirector::Load(Kelo::Platform::Settings& s) {
  s.Bind("cardDragController", cardDragController);
  s.Bind("cardText", cardText);
  s.Bind("cardArtwork", cardArtwork);
  s.Bind("dice", dice);
  character = s.String("character", character);
}

void CardDemoDirector::DealStory() {
  auto model = Model({"0", "1", "2", "3"},
                     {"Open the vaults to the harbour guilds.", "Sell the bonds abroad.",
                      "Freeze every account until spring.", "Let the market decide."},
                     {});
  model->characterId = character;
  model->characterName = "The Broker";
  model->question = "The exchange is trembling. Whose money do we save first?";
  ZeltViewModel::ViewModel::instance().SetCardModel(model);
  if (cardArtwork) cardArtwork->SetSprite(CardInfoLoader::PictureOf(character, "default"));
  if (cardText && cardText->question) cardText->question->SetText(model->question);
  if (cardText && cardText->characterName) cardText->characterName->SetText(model->characterName);
  if (auto* events = ZeltEventSystem::GameEvents::current) events->NewCardDraw();
}

void CardDemoDirector::DealDice() {
  auto model = Model({"0", "1", "2", "3", "4", "5"}, {"1", "2", "3", "4", "5", "6"}, {"dice"});
  model->characterId = "voice";
  model->characterName = "The Voice";
  model->question = "Let the die speak for the city.";
  ZeltViewModel::ViewModel::instance().SetCardModel(model);
  if (cardArtwork) cardArtwork->SetSprite(CardInfoLoader::PictureOf("voice", "default"));
  if (cardText && cardText->question) cardText->question->SetText(model->question);
  if (cardText && cardText->characterName) cardText->characterName->SetText(model->characterName);
  if (auto* events = ZeltEventSystem::GameEvents::current) events->NewCardDraw();
}

void CardDemoDirector::Pull(float t) {
  // Each corner: 0.6 s of travel from the previous one, then held.
  const int corner = std::clamp(static_cast<int>((t - 3) / 2), 0, 3);
  const Vec2 from = corner == 0 ? Vec2{0, 0} : kCorners[corner - 1];
  const float f = std::clamp((t - 3 - 2.0f * corner) / 0.6f, 0.0f, 1.0f);
  cardDragController->drag(Lerp(from, kCorners[corner], f));
}

void CardDemoDirector::Update() {
  if (!cardDragController) return;
  const double now = engine().clock().time();
  if (started_ < 0) started_ = now;
  const float t = static_cast<float>(now - started_);
  switch (step_) {
    case 0:
      if (t < 0.2f) return;
      DealStory();
      ++step_;
      return;
    case 1:
      if (t < 3) return;
      cardDragController->ReadyForTouch();
      cardDragController->down({0, 0});
      ++step_;
      return;
    case 2:
      if (t < 11) {
        Pull(t);
        return;
      }
      cardDragController->release(kCorners[3]);
      ++step_;
      return;
    case 3:
      if (t < 12.5f) return;
      DealDice();
      ++step_;
      return;
    case 4:
      if (t < 14) return;
      if (dice) dice->StartDice();
      ++step_;
      return;
    case 5:
      if (t < 16) return;
      if (dice) dice->RollDice();
      ++step_;
      return;
    default:
      return;
  }
}

}  // namespace ZeltViewGraphics
