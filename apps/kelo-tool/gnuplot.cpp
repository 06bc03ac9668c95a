/*
 * Looks for gnuplot on the search path, runs it as a child process and turns its outcome into
 * either a normal return or an exception. The child's output and errors go to a log file beside
 * the script, which is read back once the child has ended. Both the exit status and the text of
 * that log decide whether the run counts as good.
 */
#include "gnuplot.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace KeloTool {

namespace fs = std::filesystem;

bool GnuplotAvailable() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  // Walks the colon-separated entries: "/usr/bin:/bin" is cut at 8, then at its end, 13, and start
  // = 14 stops the loop. The <= also lets an empty last entry be tried, which gives the relative
  // path "gnuplot".
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / "gnuplot";
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

void RunGnuplot(const fs::path& script) {
  if (!GnuplotAvailable())
    throw std::runtime_error("the balance report draws its charts with gnuplot, which is not installed "
                             "(Debian package gnuplot-nox)");
  const fs::path folder = script.parent_path();
  const fs::path log = folder / (script.stem().string() + ".log");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the opening of the log, since the actions run in order; both streams then share
  // one file offset and do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const std::string program = "gnuplot", file = script.string();
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself and does not report through errno.
  if (spawned != 0) throw std::runtime_error("cannot start gnuplot: " + std::string(std::strerror(spawned)));
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR just waits again.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waiting for gnuplot: " + std::string(std::strerror(errno)));
  std::ifstream in(log);
  const std::string messages((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("gnuplot failed on " + file + (messages.empty() ? "" : ":\n" + messages));
  // gnuplot reports some faults (a missing data file, an unknown column) without failing.
  if (messages.find("warning") != std::string::npos || messages.find("error") != std::string::npos)
    throw std::runtime_error("gnuplot complained about " + file + ":\n" + messages);
  // Reached after a good run alone; when gnuplot fails or complains, the log stays beside the
  // script.
  fs::remove(log);
}

std::string GnuplotQuote(std::string_view text) {
  std::string out = "'";
  // Doubling is how gnuplot escapes a quote inside single quotes: it's becomes 'it''s'.
  for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

}  // namespace KeloTool
