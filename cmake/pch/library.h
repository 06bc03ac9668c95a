// Precompiled for every library and test of ours where KELO_PCH is on (cmake/KeloTargets.cmake;
// the top CMakeLists.txt says where that is by default): the standard library headers most files
// include and the third-party headers that cost the most to parse. Each target compiles this once
// with its own flags and definitions, so the conditional parts follow what the target links:
// SDL's headers only where its include folder is on the path, spdlog's only where the linked
// spdlog says how it was built (its definitions come with the library). A file still includes
// what it uses; this list only makes those includes cheap.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#if __has_include(<SDL.h>)
#include <SDL.h>
#endif
#if defined(SPDLOG_FMT_EXTERNAL)
#include <spdlog/spdlog.h>
#endif
