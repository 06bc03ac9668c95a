/*
 * Runs the openssl program as a child process, exchanging data through two files in a temporary
 * folder, and renders bytes as hex for its arguments. RunOpenssl removes the folder before it
 * returns the output or reports a failed run.
 */
#include "crypto/test_support.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace ObscureEncryption::testing {

std::string RunOpenssl(const std::vector<std::string>& args, std::string_view input) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "kelo-openssl-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const fs::path folder = pattern;
  const fs::path in = folder / "in";
  const fs::path out = folder / "out";
  {
    // The enclosing block closes and flushes the file before the child reads it.
    std::ofstream file(in, std::ios::binary);
    file.write(input.data(), static_cast<std::streamsize>(input.size()));
  }

  std::vector<std::string> argv{"openssl"};
  for (const auto& arg : args) {
    argv.push_back(arg == "{in}" ? in.string() : arg == "{out}" ? out.string() : arg);
  }
  // These pointers borrow argv's buffers, so argv must be complete by now and stay unchanged until
  // the spawn.
  std::vector<char*> pointers;
  for (auto& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  pid_t child = 0;
  int status = 0;
  const int spawned = posix_spawnp(&child, "openssl", nullptr, nullptr, pointers.data(), environ);
  // Short-circuiting skips waitpid when nothing was spawned; a child killed by a signal counts as
  // failed.
  const bool ok = spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                  WEXITSTATUS(status) == 0;
  std::string result;
  if (ok) {
    std::ifstream file(out, std::ios::binary);
    result.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // The error_code overload keeps a failed cleanup from throwing and hiding the run's own outcome.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (!ok) throw std::runtime_error("the openssl command line failed (is openssl installed?)");
  return result;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

}  // namespace ObscureEncryption::testing
