#include "platform/direct_triangles.h"

#include <cstddef>
#include <cstdint>

namespace Kelo::Platform {

void DrawTrianglesDirect(SDL_Surface& screen, const SDL_Rect& clip, const TexelSource& source,
                         std::span<const SDL_Vertex> vertices, std::span<const int> indices, BlendMode blend) {
  const SDL_Rect whole{0, 0, screen.w, screen.h};
  SDL_Rect area{0, 0, 0, 0};
  if (!screen.pixels || !SDL_IntersectRect(&whole, &clip, &area)) return;
  const int pitch = screen.pitch / 4;
  auto* origin = static_cast<std::uint32_t*>(screen.pixels) + static_cast<std::ptrdiff_t>(area.y) * pitch + area.x;
  const FillTarget target{origin, area.w, area.h, pitch, area.x, area.y};
  FillTriangles(source, vertices, indices,
                blend == BlendMode::Additive ? FillBlend::ScreenAdd : FillBlend::ScreenBlend, target);
}

}  // namespace Kelo::Platform
