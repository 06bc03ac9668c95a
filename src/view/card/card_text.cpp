#include "view/card/card_text.h"

#include <memory>
#include <string>

#include "platform/game_object.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "transitions/fixed_transition_adapter.h"
#include "transitions/parallel_transitions_group.h"
#include "transitions/transitions_engine_component.h"

namespace ZeltViewGraphics {

using Kelo::Platform::Clamp01;
using Kelo::Platform::Ref;
using ZeltTransitionEngine::FixedTransitionAdapter;
using ZeltTransitionEngine::TransitionsEngineComponent;

void CardText::Load(Kelo::Platform::Settings& s) {
  keepQuestionVisibile = s.Bool("keepQuestionVisibile", keepQuestionVisibile);
  cubicTweening = s.Bool("cubicTweening", cubicTweening);
  transitionsTiming = s.Float("transitionsTiming", transitionsTiming);
  answerTransitionsTiming = s.Float("answerTransitionsTiming", answerTransitionsTiming);
  questionDisplacement = s.GetVec2("questionDisplacement", questionDisplacement);
  answerDisplacement = s.GetVec2("answerDisplacement", answerDisplacement);
  answerColor = s.GetColor("answerColor", answerColor);
  questionColor = s.GetColor("questionColor", questionColor);
  characterNameColor = s.GetColor("characterNameColor", characterNameColor);
  s.Bind("characterName", characterName);
  s.Bind("question", question);
  s.Bind("answer", answer);
  s.Bind("characterNameField", characterNameField);
  s.Bind("questionNameField", questionNameField);
  s.Bind("answerNameField", answerNameField);
}

void CardText::Start() {
  if (answer) answer->color = {1, 1, 1, 0};
  if (characterName) characterNamePosition_ = characterName->gameObject().transform.position;
  if (question) questionPosition_ = question->gameObject().transform.position;
  if (answer) answerPosition_ = answer->gameObject().transform.position;
  DisableTextFields();
}

void CardText::DisableTextFields() {
  for (const auto& field : {characterNameField, questionNameField, answerNameField})
    if (field) field->SetActive(false);
}

void CardText::EnableTextFields() {
  if (characterNameField) characterNameField->SetActive(true);
  if (questionNameField) questionNameField->SetActive(true);
}

float CardText::Ease(float t) const {
  t = Clamp01(t);
  return cubicTweening ? t * t * (3 - 2 * t) : t;
}

void CardText::PlaceAnswer(float t) {
  t = Ease(t);
  if (!answer) return;
  auto& position = answer->gameObject().transform.position;
  position.x = answerPosition_.x + answerDisplacement.x * t;
  position.y = answerPosition_.y + answerDisplacement.y * t;
  answer->color = answerColor.WithAlpha(t);
}

void CardText::PlaceQuestion(float t) {
  const float a = keepQuestionVisibile ? 1.0f : 1 - Ease(t);
  if (question) question->color = questionColor.WithAlpha(a);
  if (characterName) characterName->color = characterNameColor.WithAlpha(a);
}

void CardText::LaunchQuestionOutTransition() {
  Ref<CardText> self(this);
  const float timing = transitionsTiming;
  TransitionsEngineComponent::LaunchTransition(std::make_shared<FixedTransitionAdapter>(
      timing, [self, timing](float t) {
        if (self) self->PlaceQuestion(t / timing);
      }));
}

void CardText::LaunchAnswerInTransition() {
  if (onAnswerTransition_) return;
  if (answerNameField) answerNameField->SetActive(true);
  // Set before the launch: an idle engine runs the transition's first step within the launch,
  // and a zero-length transition ends there, which must clear the flag, not be overwritten.
  onAnswerTransition_ = true;
  Ref<CardText> self(this);
  const float timing = answerTransitionsTiming;
  TransitionsEngineComponent::LaunchTransition(std::make_shared<FixedTransitionAdapter>(
      timing,
      [self, timing](float t) {
        if (self) self->PlaceAnswer(t / timing);
      },
      [self] {
        if (self) self->onAnswerTransition_ = false;
      }));
}

void CardText::LaunchQuestionInAnswerOutTransition(std::function<void()> end) {
  Ref<CardText> self(this);
  const float questionTiming = transitionsTiming;
  const float answerTiming = answerTransitionsTiming;
  auto questionIn = std::make_shared<FixedTransitionAdapter>(
      questionTiming, [self, questionTiming](float t) {
        if (self) self->PlaceQuestion(1 - t / questionTiming);
      });
  auto answerOut = std::make_shared<FixedTransitionAdapter>(
      answerTiming,
      [self, answerTiming](float t) {
        if (self) self->PlaceAnswer(1 - t / answerTiming);
      },
      [end = std::move(end)] {
        if (end) end();
      });
  TransitionsEngineComponent::LaunchTransition(
      std::make_shared<ZeltTransitionEngine::ParallelTransitionsGroup>(questionIn, answerOut));
}

void CardText::LaunchAnswerOutTransition(float /*timing*/) {
  Ref<CardText> self(this);
  const float timing = answerTransitionsTiming;
  TransitionsEngineComponent::LaunchTransition(std::make_shared<FixedTransitionAdapter>(
      timing, [self, timing](float t) {
        if (self) self->PlaceAnswer(1 - t / timing);
      }));
}

void CardText::SetAnswer(int /*active*/, const std::string& answerText) {
  if (answer) answer->SetText(answerText);
}

}  // namespace ZeltViewGraphics
