// InputField: a one-line text field that the player types into.
//
// Focus: a tap (click) on the field while it is interactable gives it the keyboard focus
// (ui_events.h); a press on anything else, disabling the field, DeactivateInputField or Enter
// takes the focus away. Only the focused field receives text.
//
// Editing, while focused: typed text is appended (line breaks dropped: the field holds one
// line) up to characterLimit code points (0: no limit); Backspace removes the last code point
// (never half of a UTF-8 sequence); Enter submits: the focus is released, then onSubmit is
// raised with the text, then the "onSubmit" bindings are called with the text as their
// argument. onValueChanged follows every edit that changed the text (not SetText).
//
// Visuals, kept current after the frame's updates:
//   textComponent  a Text showing the text as typed (rich text is switched off, so "<b>" shows
//                  as typed)
//   placeholder    an object shown while the text is empty and the field not focused
//   caret          an object shown while focused, blinking every caretBlinkRate seconds; it must
//                  be a child of the text's object anchored at its left edge (anchor x 0): its
//                  anchored x is set to the width of the text's last line, so that it sits just
//                  after the last character (left-aligned text, measured with its font)
//
// Scene settings: those of Selectable, "textComponent", "placeholder", "caret" (paths), "text",
// "characterLimit", "caretBlinkRate", "onSubmit" (bindings). Operations: "ActivateInputField",
// "DeactivateInputField", "SetText". Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "platform/operation_binding.h"
#include "platform/selectable.h"
#include "platform/signal.h"

namespace Kelo::Platform {

class Text;

class InputField : public Selectable, public TextHandler {
 public:
  Ref<Text> textComponent;
  Ref<GameObject> placeholder;
  Ref<GameObject> caret;
  int characterLimit = 0;
  float caretBlinkRate = 0.53f;  // seconds shown, then as long hidden

  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onSubmit;
  std::vector<OperationBinding> onSubmitBindings;
  std::vector<const OperationBinding*> Bindings() const override {
    return BindingsOf(onSubmitBindings);
  }

  const std::string& text() const { return text_; }
  // Replaces the text (cut to characterLimit) without notifying.
  void SetText(std::string text);
  bool isFocused() const;

  // Takes the focus as a tap would (when active and enabled), or gives it up.
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(const PointerEvent& event) override;
  void OnText(const TextEvent& event) override;
  void OnFocusLost() override;

 protected:
  void Load(Settings& settings) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // The width of the text in the text object's units (0 without a text).
  float TextWidth() const;
  void Edit(std::string text);
  void Submit();

  std::string text_;
  double focusedAtMs_ = 0;
};

// The number of UTF-8 code points of `text` (continuation bytes are not counted).
std::size_t CodePointCount(std::string_view text);
// `text` without its last code point.
std::string DropLastCodePoint(std::string text);

}  // namespace Kelo::Platform
