// CardMesh: the card's deformable surface, a 21 x 21 grid of vertices over the flat picture,
// evaluated through a card shape.
//
// The grid lives in a platform Mesh (the mesh renderer's): the first Build allocates its 441
// vertices and uv points and its 2,400 indices once; every Rebuild only rewrites the vertex
// positions, so nothing is allocated while the card is dragged. uv (0.05 j, 0.05 i) is entry
// i * 21 + j; each cell with lower-left vertex b has the triangles (b + 21, b + 22, b) and
// (b + 22, b + 1, b), cells in row order. Thread: main only.
#pragma once

#include <memory>

#include "view/card/card_shape.h"

namespace Kelo::Platform {
struct Mesh;
}

namespace ZeltViewGraphics {

class CardMesh {
 public:
  static constexpr int N = 20;
  static constexpr int kVertices = (N + 1) * (N + 1);
  static constexpr int kIndices = N * N * 6;

  explicit CardMesh(std::unique_ptr<ICardShape> cardShape);

  ICardShape& cardShape() const { return *cardShape_; }

  // Lays out `mesh` (uv and indices), then Rebuild. Later calls on a mesh already laid out
  // only Rebuild.
  void Build(Kelo::Platform::Mesh& mesh);
  // Vertex k = cardShape().Eval(uv[k]). Expects a mesh laid out by Build.
  void Rebuild(Kelo::Platform::Mesh& mesh) const;

 private:
  std::unique_ptr<ICardShape> cardShape_;
};

}  // namespace ZeltViewGraphics
