// Test support for the crypto layer: the openssl command-line tool as an independent reference for
// our results.
//
// Known answers computed by a separate program are worth more than constants typed from our
// own output: if derivation or padding drifted, both would drift together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ObscureEncryption::testing {

// Runs `openssl` with `args`, where the argument "{in}" names a file holding `input` and
// "{out}" a file whose content is returned. Throws std::runtime_error when the tool is missing
// or exits with an error. Uses a fresh temporary folder per call, removed afterwards.
std::string RunOpenssl(const std::vector<std::string>& args, std::string_view input);

// Lower-case hexadecimal text of arbitrary bytes, for the tool's -K and -iv options.
std::string Hex(std::string_view bytes);

}  // namespace ObscureEncryption::testing
