// Running gnuplot (Debian's gnuplot-nox) on a script of ours, for the balance report's charts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace KeloTool {

// Whether a `gnuplot` program is on the PATH.
bool GnuplotAvailable();

// Runs `gnuplot <script>` and waits for it; the script names its files by absolute paths.
// Throws std::runtime_error with gnuplot's own messages when it cannot be started, fails or
// warns (it only warns about some faults, such as a missing data file); a missing gnuplot
// names the package to install. Thread: any; blocks.
void RunGnuplot(const std::filesystem::path& script);

// `text` as a single-quoted gnuplot string (a quote is doubled; nothing else is special).
std::string GnuplotQuote(std::string_view text);

}  // namespace KeloTool
