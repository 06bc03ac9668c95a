/*
 * Turns rich text into a single texture at its on-screen pixel size and draws that as a quad. Each
 * draw gathers what affects the pixels into a key and rebuilds only when the key differs from the
 * last one built. A rebuild lays out the lines, renders the glyphs of each piece, sizes a surface
 * to fit them, composites the pieces and uploads the result. Layout and texture are measured in
 * screen pixels; drawing divides by the scale to get back to the rectangle's units.
 */
#include "platform/text.h"

#include <cmath>
#include <vector>

#include <SDL_ttf.h>

#include "platform/font_cache.h"
#include "platform/game_object.h"
#include "platform/settings.h"

namespace Kelo::Platform {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using UniqueSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Out-of-range values are clamped and the rest rounded: 0.5 becomes 128, 1.2 becomes 255.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

// Straight-alpha "over" of a glyph surface onto the text surface: the pieces of a line may
// touch, and plain SDL blending onto a transparent target would darken anti-aliased edges.
void Composite(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
  for (int y = 0; y < src->h; ++y) {
    const int ty = dy + y;
    if (ty < 0 || ty >= dst->h) continue;
    const auto* srow =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
    auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
    for (int x = 0; x < src->w; ++x) {
      const int tx = dx + x;
      if (tx < 0 || tx >= dst->w) continue;
      const Uint32 s = srow[x];
      const Uint32 sa = s >> 24;
      // Besides saving work, this skip keeps oa above 0, and channel divides by it.
      if (sa == 0) continue;
      const Uint32 d = drow[tx];
      const Uint32 da = d >> 24;
      if (sa == 255 || da == 0) {
        drow[tx] = s;
        continue;
      }
      // The colours are weighted by alpha and divided by the combined alpha, so the result is
      // straight alpha again. White at alpha 128 over opaque black gives oa 255 and channels of
      // 128.
      const Uint32 oa = sa + da * (255 - sa) / 255;
      auto channel = [&](int shift) {
        const Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        return (sc * sa + dc * da * (255 - sa) / 255) / oa;
      };
      drow[tx] = (oa << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
  }
}

}  // namespace

// Settings left out keep the member's present value, except the text and the two alignments, which
// have fixed defaults.
void Text::Load(Settings& s) {
  Graphic::Load(s);
  text_ = s.String("text", "");
  font = s.String("font", font);
  fontSize = s.Float("fontSize", fontSize);
  if (fontSize <= 0) s.Fail("fontSize", "must be above 0");
  bold = s.Bool("bold", bold);
  richText = s.Bool("richText", richText);
  wrap = s.Bool("wrap", wrap);
  lineSpacing = s.Float("lineSpacing", lineSpacing);
  const std::string a = s.String("alignment", "left");
  if (a == "left")
    alignment = TextAlign::Left;
  else if (a == "center")
    alignment = TextAlign::Center;
  else if (a == "right")
    alignment = TextAlign::Right;
  else
    s.Fail("alignment", "expected left, center or right");
  const std::string v = s.String("verticalAlignment", "top");
  if (v == "top")
    verticalAlignment = VerticalAlign::Top;
  else if (v == "middle")
    verticalAlignment = VerticalAlign::Middle;
  else if (v == "bottom")
    verticalAlignment = VerticalAlign::Bottom;
  else
    s.Fail("verticalAlignment", "expected top, middle or bottom");
}

void Text::Rebuild(Renderer& renderer, const Key& key) {
  // The key is recorded before any early return, so empty text or a missing font is not tried
  // again on each draw, only when the key changes.
  built_ = key;
  hasBuilt_ = true;
  texture_.reset();
  view_ = {};
  lines_.clear();
  if (key.text.empty()) return;

  FontCache& fonts = renderer.fonts();
  TTF_Font* regular = fonts.Get(key.font, key.bold, key.pixelSize);
  if (!regular) return;
  auto fontFor = [&](const TextStyle& style) {
    // A bold tag needs another font only when the base weight is not bold already; if that font
    // cannot be had, the piece falls back to the base one.
    if (style.bold && !key.bold) {
      if (TTF_Font* b = fonts.Get(key.font, true, key.pixelSize)) return b;
    }
    return regular;
  };
  // Measuring picks its font the same way as rendering, or lines would wrap at the wrong places.
  // The view is copied because SDL_ttf needs a terminated string.
  const MeasureText measure = [&](std::string_view text, const TextStyle& style) {
    int w = 0;
    TTF_SizeUTF8(fontFor(style), std::string(text).c_str(), &w, nullptr);
    return static_cast<float>(w);
  };
  lines_ = LayoutText(ParseRichText(key.text, key.rich),
                      key.wrap ? static_cast<float>(key.rectPixels) : 0, measure);
  if (lines_.empty()) return;

  // The glyphs of every piece first: the surface is made as wide as what they really cover,
  // so a line a pixel or two wider than its measure is never cut.
  struct Rendered {
    std::size_t line;
    float x;  // from the line's start
    UniqueSurface glyphs;
  };
  std::vector<Rendered> rendered;
  float widest = 0;
  // The base colour is rendered opaque because Draw applies the component's alpha. An alpha set by
  // a colour tag goes into the texture itself.
  const SDL_Color base{Byte(key.r), Byte(key.g), Byte(key.b), 255};
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    TextLine& line = lines_[i];
    for (const TextPiece& piece : line.pieces) {
      if (piece.text.find_first_not_of(" \t") == std::string::npos) continue;
      const SDL_Color c = piece.style.color
                              ? SDL_Color{Byte(piece.style.color->r), Byte(piece.style.color->g),
                                          Byte(piece.style.color->b), Byte(piece.style.color->a)}
                              : base;
      UniqueSurface glyphs(TTF_RenderUTF8_Blended(fontFor(piece.style), piece.text.c_str(), c));
      if (!glyphs) continue;
      // Composite reads pixels as 32-bit ARGB, so the glyphs are converted first. A piece that
      // fails to render or convert is left out and the others still appear.
      UniqueSurface argb(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      if (!argb) continue;
      // A piece starting at 40 whose glyphs are 27 pixels wide raises the line's width to at least
      // 67.
      line.width = std::max(line.width, piece.x + static_cast<float>(argb->w));
      rendered.push_back({i, piece.x, std::move(argb)});
    }
    widest = std::max(widest, line.width);
  }
  const int lineSkip = static_cast<int>(std::lround(TTF_FontLineSkip(regular) * key.lineSpacing));
  // Lines that carry their own alignment are aligned across the whole rectangle; otherwise the
  // texture is only as wide as the text, which keeps blits small.
  bool ownAlignment = false;
  // One line with a different alignment is enough: 120 pixels of text in a 300 pixel rectangle
  // then gets a 300 pixel texture.
  for (const TextLine& line : lines_) ownAlignment |= line.align && *line.align != key.align;
  const int width =
      std::max({1, ownAlignment ? key.rectPixels : 0, static_cast<int>(std::ceil(widest))});
  // The last line adds its font height rather than a full skip: three lines with a skip of 40 and
  // a height of 38 need 118 pixels.
  const int height =
      std::max(1, lineSkip * static_cast<int>(lines_.size() - 1) + TTF_FontHeight(regular));
  UniqueSurface surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return;
  // Composite copies glyph pixels unchanged onto transparent ones, so the surface has to start out
  // fully transparent.
  SDL_FillRect(surface.get(), nullptr, 0);

  for (const Rendered& piece : rendered) {
    const TextLine& line = lines_[piece.line];
    const TextAlign align = line.align.value_or(key.align);
    // In a 300 pixel texture a 100 pixel line starts at 0, 100 or 200 for left, centre or right.
    const float x0 = align == TextAlign::Left     ? 0
                     : align == TextAlign::Center ? (width - line.width) / 2
                                                  : width - line.width;
    const int top = static_cast<int>(piece.line) * lineSkip;
    Composite(surface.get(), piece.glyphs.get(), static_cast<int>(std::lround(x0 + piece.x)), top);
  }
  texture_ = renderer.CreateTexture(surface.get());
  // The view only borrows the texture's handle, so the two are replaced together. If creation
  // fails it stays empty and Draw stops early.
  if (texture_) view_ = {texture_.get(), width, height};
}

void Text::Draw(Renderer& renderer, const DrawState& state) {
  const Affine2& m = state.toScreen;
  // The lengths of (a, b) and (c, d) give the scale on each axis, so turning the object does not
  // change the text's pixel size. A zero scale returns before the divisions below.
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  const float sy = std::sqrt(m.c * m.c + m.d * m.d);
  if (sx <= 0 || sy <= 0) return;
  const Rect rect = gameObject().LocalRect();

  // Sizes enter the key as whole pixels, so a tiny scale change need not cause a rebuild. A font
  // size of 36 at scale 1.5 gives 54.
  Key key{text_,
          font,
          std::max(1, static_cast<int>(std::lround(fontSize * sy))),
          static_cast<int>(std::floor(rect.w * sx + 0.5f)),
          bold,
          richText,
          wrap,
          lineSpacing,
          alignment,
          color.r,
          color.g,
          color.b};
  if (!hasBuilt_ || !(key == built_)) Rebuild(renderer, key);
  // The height goes back to the rectangle's units: 118 pixels at scale 2 are 59.
  drawnHeight_ = view_.handle ? view_.height / sy : 0;
  if (!view_.handle) return;

  const float w = view_.width / sx, h = view_.height / sy;
  const float x = alignment == TextAlign::Left     ? rect.x
                  : alignment == TextAlign::Center ? rect.center().x - w / 2
                                                   : rect.x + rect.w - w;
  // Here y grows upwards, so top alignment measures down from rect.y + rect.h. Text taller than
  // the rectangle overflows at the bottom when aligned to the top.
  const float y = verticalAlignment == VerticalAlign::Top      ? rect.y + rect.h - h
                  : verticalAlignment == VerticalAlign::Middle ? rect.center().y - h / 2
                                                               : rect.y;
  // The text colour's RGB is already in the texture, so only its alpha is applied here, along with
  // the tint and the inherited alpha.
  Color c = tint;
  c.a *= color.a * state.alpha;
  renderer.DrawQuad(&view_, m, {x, y, w, h}, c, blend);
}

}  // namespace Kelo::Platform
