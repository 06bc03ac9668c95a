/*
 * Keeps the string of a one-line text field and the objects that show it in step with keyboard
 * focus. A click or an explicit activation registers the field as the UI's text focus, and text
 * events then become edits. Edits go through SetText, which applies the code point limit and
 * copies the result to the Text component. The placeholder, the caret's blinking and its position
 * are worked out anew in each LateUpdate from the text, the focus and the clock.
 */
#include "platform/input_field.h"

#include <algorithm>
#include <cmath>

#include <SDL_ttf.h>

#include "platform/engine.h"
#include "platform/font_cache.h"
#include "platform/game_object.h"
#include "platform/renderer.h"
#include "platform/scene_drawing.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace Kelo::Platform {

namespace {

// UTF-8 bytes after the first of a sequence have the top bits 10, which the mask isolates.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first `count` code points of `text`.
std::string FirstCodePoints(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(text[i])) continue;
    // Cuts only at the lead byte after the last kept code point, so its continuation bytes stay:
    // "c<b>quiz" with 6 stops at 'i'.
    if (seen == count) return text.substr(0, i);
    ++seen;
  }
  return text;
}

}  // namespace

std::size_t CodePointCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += IsContinuation(c) ? 0 : 1;
  return count;
}

std::string DropLastCodePoint(std::string text) {
  while (!text.empty()) {
    const char last = text.back();
    text.pop_back();
    if (!IsContinuation(last)) break;
  }
  return text;
}

void InputField::Load(Settings& s) {
  Selectable::Load(s);
  s.Bind("textComponent", textComponent);
  s.Bind("placeholder", placeholder);
  s.Bind("caret", caret);
  characterLimit = s.Int("characterLimit", characterLimit);
  if (characterLimit < 0) s.Fail("characterLimit", "must be 0 (no limit) or more");
  caretBlinkRate = s.Float("caretBlinkRate", caretBlinkRate);
  if (caretBlinkRate <= 0) s.Fail("caretBlinkRate", "must be above 0");
  text_ = s.String("text", "");
  LoadBindings(s, "onSubmit", onSubmitBindings);
}

void InputField::Awake() {
  Selectable::Awake();
  if (Text* t = textComponent.get()) t->richText = false;
  // Load stores the text uncut; this applies the limit and fills the Text component.
  SetText(text_);
}

void InputField::SetText(std::string text) {
  text_ = characterLimit > 0 ? FirstCodePoints(text, static_cast<std::size_t>(characterLimit))
                             : std::move(text);
  if (Text* t = textComponent.get()) t->SetText(text_);
}

bool InputField::isFocused() const {
  return engine().ui().textFocus() == static_cast<const TextHandler*>(this);
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled()) return;
  // Stamped only on gaining focus, so a tap on a focused field does not restart the blink.
  if (!isFocused()) focusedAtMs_ = engine().clock().timeMs;
  engine().ui().SetTextFocus(this, this);
}

void InputField::DeactivateInputField() {
  // The check keeps one field from clearing another's focus.
  if (isFocused()) engine().ui().SetTextFocus(nullptr, nullptr);
}

void InputField::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::OnFocusLost() {}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Edit(std::string text) {
  const std::string before = text_;
  SetText(std::move(text));
  // Compared after the cut, so typing at the limit or Backspace on an empty field notifies nobody.
  if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::OnText(const TextEvent& event) {
  switch (event.kind) {
    case TextEvent::Kind::Text: {
      std::string typed;
      for (char c : event.text)
        if (c != '\n' && c != '\r') typed += c;
      Edit(text_ + typed);
      return;
    }
    case TextEvent::Kind::Backspace:
      Edit(DropLastCodePoint(text_));
      return;
    case TextEvent::Kind::Submit:
      Submit();
      return;
  }
}

void InputField::Submit() {
  // An onSubmit listener may destroy this field, so the bindings are read only if it still exists.
  const Ref<InputField> self(this);
  DeactivateInputField();
  const std::string submitted = text_;
  onSubmit.Invoke(submitted);
  if (self) CallAll(onSubmitBindings, submitted);
}

float InputField::TextWidth() const {
  Text* t = textComponent.get();
  if (!t || text_.empty()) return 0;
  const Affine2 m = ObjectToScreen(engine(), t->gameObject());
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  const float sy = std::sqrt(m.c * m.c + m.d * m.d);
  if (sx <= 0 || sy <= 0) return 0;
  // Measured now, with the font the text draws with: its laid-out lines are a frame old.
  if (Renderer* renderer = engine().renderer()) {
    const int pixelSize = std::max(1, static_cast<int>(std::lround(t->fontSize * sy)));
    if (TTF_Font* font = renderer->fonts().Get(t->font, t->bold, pixelSize)) {
      int w = 0;
      // Measured in screen pixels, then divided by the horizontal scale: 300 pixels at scale 2
      // give 150 units.
      if (TTF_SizeUTF8(font, text_.c_str(), &w, nullptr) == 0) return static_cast<float>(w) / sx;
    }
  }
  return t->lines().empty() ? 0 : t->lines().back().width / sx;
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  const bool focused = isFocused();
  if (GameObject* p = placeholder.get()) p->SetActive(text_.empty() && !focused);
  GameObject* c = caret.get();
  if (!c) return;
  const double periodMs = caretBlinkRate * 1000.0;
  // With a rate of 0.53 the cycle lasts 1060 ms: 600 ms after focus the caret is hidden, at 1100
  // ms (40 into the next cycle) it shows.
  const bool shown =
      focused && std::fmod(engine().clock().timeMs - focusedAtMs_, 2 * periodMs) < periodMs;
  if (c->activeSelf() != shown) c->SetActive(shown);
  if (!shown) return;
  c->transform.position.x = TextWidth();
}

}  // namespace Kelo::Platform
