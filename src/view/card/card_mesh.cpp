#include "view/card/card_mesh.h"

#include <cstddef>

#include "platform/mesh_renderer.h"

namespace ZeltViewGraphics {

CardMesh::CardMesh(std::unique_ptr<ICardShape> cardShape) : cardShape_(std::move(cardShape)) {}

void CardMesh::Build(Kelo::Platform::Mesh& mesh) {
  if (mesh.uv.size() != static_cast<std::size_t>(kVertices) ||
      mesh.indices.size() != static_cast<std::size_t>(kIndices)) {
    mesh.uv.assign(kVertices, {});
    mesh.vertices.assign(kVertices, {});
    mesh.indices.clear();
    mesh.indices.reserve(kIndices);
    for (int i = 0; i <= N; ++i)
      for (int j = 0; j <= N; ++j) mesh.uv[i * (N + 1) + j] = {0.05f * j, 0.05f * i};
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < N; ++j) {
        const int b = i * (N + 1) + j;
        mesh.indices.insert(mesh.indices.end(), {b + N + 1, b + N + 2, b, b + N + 2, b + 1, b});
      }
    }
  }
  Rebuild(mesh);
}

void CardMesh::Rebuild(Kelo::Platform::Mesh& mesh) const {
  for (std::size_t k = 0; k < mesh.vertices.size() && k < mesh.uv.size(); ++k)
    mesh.vertices[k] = cardShape_->Eval(mesh.uv[k]);
}

}  // namespace ZeltViewGraphics
