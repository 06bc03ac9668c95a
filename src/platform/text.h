// Text: a UI graphic drawing rich text inside its object's rectangle.
//
// The text is laid out (rich_text.h) at the size it will have on the screen and rendered with
// SDL_ttf into one texture, rebuilt only when what it shows changes: the text, the font, the
// on-screen size, the wrap width, the alignment or the colour's RGB. Alpha changes (fades) only
// change the texture's modulation. Lines wrap at the rectangle's width when `wrap` is on and
// may overflow it vertically. Colour tags set their text's colour; other text takes the
// component's colour.
//
// Unlike images, texts are not raycast targets unless "raycastTarget" is set: a label must not
// hide what lies under it. Fonts come from the renderer's font cache; without fonts (or a
// renderer) nothing is drawn.
// The texture belongs to the component and is released with it.
#pragma once

#include <string>
#include <vector>

#include "platform/drawable.h"
#include "platform/rich_text.h"

namespace Kelo::Platform {

enum class VerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  std::string font = "DejaVu Sans";  // fontconfig family
  float fontSize = 36;               // in the rect's units (reference pixels in a canvas)
  bool bold = false;                 // the base weight; <b> makes text bold in any case
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1;  // multiple of the font's line height
  TextAlign alignment = TextAlign::Left;
  VerticalAlign verticalAlignment = VerticalAlign::Top;

  // Lines as last laid out (empty before the first draw), in screen pixels.
  const std::vector<TextLine>& lines() const { return lines_; }
  // The height of the text as last drawn, in the rect's units (0 before the first draw): what
  // a scrolling container needs to fit it.
  float drawnHeight() const { return drawnHeight_; }

  void Draw(Renderer& renderer, const DrawState& state) override;

 protected:
  // "text", "font", "fontSize", "bold", "richText", "wrap", "lineSpacing",
  // "alignment" (left|center|right), "verticalAlignment" (top|middle|bottom).
  void Load(Settings& settings) override;

 private:
  struct Key {
    std::string text, font;
    int pixelSize = 0, rectPixels = 0;
    bool bold = false, rich = false, wrap = false;
    float lineSpacing = 0;
    TextAlign align = TextAlign::Left;
    float r = 0, g = 0, b = 0;
    bool operator==(const Key&) const = default;
  };
  void Rebuild(Renderer& renderer, const Key& key);

  std::string text_;
  Key built_;
  bool hasBuilt_ = false;
  UniqueTexture texture_;
  Texture view_;
  std::vector<TextLine> lines_;
  float drawnHeight_ = 0;
};

}  // namespace Kelo::Platform
