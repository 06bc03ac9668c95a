// CardText: the card's three texts — the character's name, the question, and the response the
// player points at — and their timed fades and slides.
//
// When a response is selected the question (with the name) fades out and the response text
// slides in from its rest position by answerDisplacement; when the card comes back or a new
// card comes, the question fades in and the response slides away. Every transition is a fixed
// transition of the scene's transitions engine, so they play one after another in launch order
// (a question-in launched while a response-in runs plays after it).
//
// Drawing at progress t (clamped to 0..1, eased with t^2 (3 - 2t) when cubicTweening):
//   PlaceAnswer(t):   answer at answerPosition + answerDisplacement * t, colour answerColor
//                     with alpha t;
//   PlaceQuestion(t): question in questionColor and the name in characterNameColor, both with
//                     alpha 1 - t (always 1 when keepQuestionVisibile).
//
// Scene settings: "keepQuestionVisibile", "cubicTweening", "transitionsTiming",
// "answerTransitionsTiming", "questionDisplacement", "answerDisplacement", "answerColor",
// "questionColor" (default white), "characterNameColor" (default (1, 0.753, 0.38)), and the
// paths "characterName", "question", "answer" (Text) and "characterNameField",
// "questionNameField", "answerNameField" (objects shown and hidden as a whole).
// Thread: main only.
#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace Kelo::Platform {
class GameObject;
class Settings;
class Text;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class CardText : public Kelo::Platform::Component {
 public:
  bool keepQuestionVisibile = false;
  bool cubicTweening = true;
  float transitionsTiming = 0.2f;
  float answerTransitionsTiming = 0.01f;
  Kelo::Platform::Vec2 questionDisplacement;
  Kelo::Platform::Vec2 answerDisplacement;
  Kelo::Platform::Color answerColor{1, 1, 1, 1};
  Kelo::Platform::Color questionColor{1, 1, 1, 1};
  Kelo::Platform::Color characterNameColor{1, 0.753f, 0.38f, 1};

  Kelo::Platform::Ref<Kelo::Platform::Text> characterName;
  Kelo::Platform::Ref<Kelo::Platform::Text> question;
  Kelo::Platform::Ref<Kelo::Platform::Text> answer;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> characterNameField;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> questionNameField;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> answerNameField;

  // Hides the three fields. EnableTextFields shows the name and the question (not the answer,
  // which the first response-in shows).
  void DisableTextFields();
  void EnableTextFields();

  void PlaceQuestion(float t);
  void PlaceAnswer(float t);

  // The question fades out over transitionsTiming.
  void LaunchQuestionOutTransition();
  // The answer slides in over answerTransitionsTiming; ignored while one is running.
  void LaunchAnswerInTransition();
  // The question fades in and the answer slides away, side by side as one transition; `end`
  // (may be empty) runs when the answer's part ends.
  void LaunchQuestionInAnswerOutTransition(std::function<void()> end);
  // The answer slides away over answerTransitionsTiming (the argument is not used).
  void LaunchAnswerOutTransition(float timing);
  // Sets the response text (`active` is not used).
  void SetAnswer(int active, const std::string& answerText);

  bool onAnswerTransition() const { return onAnswerTransition_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;

 private:
  float Ease(float t) const;

  Kelo::Platform::Vec3 characterNamePosition_, questionPosition_, answerPosition_;
  bool onAnswerTransition_ = false;
};

}  // namespace ZeltViewGraphics
