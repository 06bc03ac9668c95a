// The application's version, as the build names it (the project's version in CMake).
#pragma once

#include <string_view>

namespace Kelo::Platform {

// "0.1.0": major.minor.patch. Any thread.
std::string_view ApplicationVersion();

}  // namespace Kelo::Platform
