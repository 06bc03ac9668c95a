// Meshes for the tests of our triangle fillers: a grid over the whole texture, placed and
// coloured by functions of its texture coordinates.
#pragma once

#include <functional>
#include <vector>

#include <SDL.h>

namespace Kelo::Platform::Testing {

struct TestMesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// A (columns + 1) x (rows + 1) grid over uv [0, 1]², placed by `at` and coloured by `colour`,
// two triangles a cell.
inline TestMesh Grid(int columns, int rows, const std::function<SDL_FPoint(float, float)>& at,
                     const std::function<SDL_Color(float, float)>& colour) {
  TestMesh mesh;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      const float u = static_cast<float>(i) / columns, v = static_cast<float>(j) / rows;
      mesh.vertices.push_back({at(u, v), colour(u, v), {u, v}});
    }
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      const int b = j * (columns + 1) + i;
      mesh.indices.insert(mesh.indices.end(), {b, b + 1, b + columns + 2, b, b + columns + 2, b + columns + 1});
    }
  return mesh;
}

}  // namespace Kelo::Platform::Testing
