// Helpers the tool's tests share: where the repository is, and a file's whole text.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace KeloToolTesting {

// The repository's root: KELO_SOURCE_DIR as CTest sets it, else found from this file's place.
inline std::filesystem::path SourceDir() {
  if (const char* root = std::getenv("KELO_SOURCE_DIR"); root && *root) return root;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// The bytes of `path`; empty when it cannot be read.
inline std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace KeloToolTesting
