/*
 * Plays a run career by career and returns the results in match order, either in this process or
 * through forked workers. Each worker writes one JSON line per match, or a last line with an
 * error, to its own pipe. The parent polls the pipes, cuts the bytes into lines and puts each
 * result in the slot of its index. Once the pipes are closed it collects the workers' exit codes,
 * and only then reports a failure or returns the results.
 */
#include "simulation_runner.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace KeloTool {

namespace {

using ZeltUtility::Json;

// Careers and MatchFailure divide by this length, so a value below 1 counts as 1.
int CareerLength(const SimulationRun& run) { return std::max(run.career, 1); }

// Integer division finds the first match of the career, whose seed replays it. With careers of 5,
// match 13 belongs to the career starting at 10 and is its match 4.
std::runtime_error MatchFailure(const SimulationRun& run, int index, const std::string& message) {
  const int length = CareerLength(run);
  const int first = index / length * length;
  const std::string seed = "run --seed " + std::to_string(MatchSeed(run.seed, first));
  const std::string where =
      index == first ? seed : "match " + std::to_string(index - first + 1) + " of the career of " + seed;
  return std::runtime_error("match " + std::to_string(index) + " (" + where + "): " + message);
}

// Rounds up, so 10 matches in careers of 4 make 3 careers, the last with 2 matches.
int Careers(const SimulationRun& run) { return (run.matches + CareerLength(run) - 1) / CareerLength(run); }

// Plays career `career` of the run, handing each match to `done`; on a failure, `index`
// names the match that failed.
void PlayCareer(MatchSimulator& simulator, const SimulationRun& run, int career, int& index,
                const std::function<void(MatchResult)>& done) {
  const int length = CareerLength(run);
  index = career * length;
  const int count = std::min(length, run.matches - index);
  // `index` moves on only after a match was handed over, so when an exception leaves this call it
  // still names the match being played.
  simulator.PlayCareer(career, length, count, run.seed, [&](MatchResult result) {
    done(std::move(result));
    ++index;
  });
}

// write may take only part of the text or be interrupted by a signal, so it is repeated from where
// it stopped. False means the rest could not be sent.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A worker's whole life; returns its exit code. Nothing may escape it: it runs in the
// child of a fork, above the caller's stack.
int WorkerMain(int fd, int worker, const Json& merged, const SimulationRun& run) noexcept {
  // Declared outside the try so that the handlers can report it, and set to this worker's first
  // match in case building the simulator fails.
  int index = worker * CareerLength(run);
  bool written = true;
  try {
    MatchSimulator simulator(merged, run.policy, run.maxRounds);
    // Worker 1 of 3 plays careers 1, 4, 7 and so on. A failed write ends the loop after the
    // current career.
    for (int career = worker; career < Careers(run) && written; career += run.jobs)
      PlayCareer(simulator, run, career, index, [&](MatchResult result) {
        // dump without indentation escapes line breaks inside strings, so the newline added here
        // is the only one and marks the end of a message.
        written = written && WriteAll(fd, MatchToJson(result).dump() + "\n");
      });
    // Exit code 2 means results could not be sent, and 1 below that a failure was caught.
    return written ? 0 : 2;
  } catch (const std::exception& e) {
    WriteAll(fd, Json{{"index", index}, {"error", e.what()}}.dump() + "\n");
  } catch (...) {
    WriteAll(fd, Json{{"index", index}, {"error", "unknown failure"}}.dump() + "\n");
  }
  return 1;
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;  // bytes of an incomplete line
  int lastIndex = -1;   // the last match it reported
  bool stopped = false;  // stopped by the parent: its end says nothing
};

void StopAll(std::vector<Worker>& workers) {
  for (auto& w : workers) {
    if (w.fd >= 0) ::close(w.fd);
    w.fd = -1;
    // The test matters: kill with a pid of -1 would signal every process the caller may signal.
    // Workers already waited for have that value.
    if (w.pid > 0) {
      ::kill(w.pid, SIGTERM);
      ::waitpid(w.pid, nullptr, 0);
      w.pid = -1;
    }
  }
}

}  // namespace

std::vector<MatchResult> RunMatches(const Json& merged, const SimulationRun& run,
                                    const std::function<void(int done)>& progress) {
  // Workers finish in no fixed order, so each result goes to its own slot, and an empty slot
  // reveals a match without a result.
  std::vector<std::optional<MatchResult>> slots(static_cast<size_t>(std::max(run.matches, 0)));
  // More workers than careers would have nothing to do: 10 matches in careers of 4 use at most 3.
  // The inner max keeps the upper bound from falling below the lower one when there are no
  // careers.
  const int jobs = std::clamp(run.jobs, 1, std::max(Careers(run), 1));
  int done = 0;

  if (jobs == 1) {
    MatchSimulator simulator(merged, run.policy, run.maxRounds);
    for (int career = 0; career < Careers(run); ++career) {
      int index = 0;
      try {
        PlayCareer(simulator, run, career, index, [&](MatchResult result) {
          const size_t slot = static_cast<size_t>(result.index);
          slots[slot] = std::move(result);
          if (progress) progress(++done);
        });
      } catch (const std::exception& e) {
        // Careers run in increasing order here, so the first failure is also the lowest.
        throw MatchFailure(run, index, e.what());
      }
    }
  } else {
    SimulationRun shared = run;
    // Workers step through the careers by this number, so it has to equal the number of workers
    // forked.
    shared.jobs = jobs;
    std::vector<Worker> workers;
    for (int w = 0; w < jobs; ++w) {
      int fds[2];
      if (::pipe(fds) != 0) {
        StopAll(workers);
        throw std::runtime_error(std::string("cannot start the simulation workers: ") + std::strerror(errno));
      }
      const pid_t pid = ::fork();
      if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        StopAll(workers);
        throw std::runtime_error(std::string("cannot start the simulation workers: ") + std::strerror(errno));
      }
      if (pid == 0) {
        ::close(fds[0]);
        // The fork also copied the read ends of the earlier workers' pipes. Kept open here, they
        // would stop those workers from noticing that the parent had closed its end.
        for (const auto& other : workers) ::close(other.fd);
        const int code = WorkerMain(fds[1], w, merged, shared);
        ::close(fds[1]);
        ::_exit(code);
      }
      ::close(fds[1]);
      // The parent's copy of the write end is closed by now, so the pipe reports its end when the
      // worker exits.
      workers.push_back({pid, fds[0], {}, -1, false});
    }

    // A worker plays its matches in increasing order, so once it has reported a match
    // past the lowest failure known, it cannot fail lower: it is stopped. The failure
    // reported is thus always the lowest-numbered one, whatever the timing.
    std::optional<int> failedIndex;
    std::string failedMessage;
    std::optional<std::runtime_error> broken;  // the workers' own faults
    // Takes one complete line, either a result or an error. Anything that cannot be read as one of
    // these sets `broken`, which ends the whole run.
    auto handleLine = [&](Worker& w, const std::string& line) {
      try {
        const Json message = Json::parse(line);
        const int index = message.at("index").get<int>();
        w.lastIndex = index;
        if (message.contains("error")) {
          if (!failedIndex || index < *failedIndex) {
            failedIndex = index;
            failedMessage = message.at("error").get<std::string>();
          }
          return;
        }
        MatchResult result = MatchFromJson(message);
        // The index comes from the message and addresses `slots`, so its range is checked first.
        if (result.index < 0 || result.index >= run.matches) throw std::out_of_range("match index");
        slots[result.index] = std::move(result);
      } catch (const std::exception& e) {
        broken = std::runtime_error(std::string("a simulation worker sent a bad result: ") + e.what());
        return;
      }
      if (progress && !failedIndex) progress(++done);
    };
    auto stop = [](Worker& w) {
      ::close(w.fd);
      w.fd = -1;
      ::kill(w.pid, SIGTERM);
      // Its exit status will show the signal, and this mark keeps that from being taken for a
      // crash. The final loop still waits for it.
      w.stopped = true;
    };

    char buffer[1 << 16];
    while (!broken) {
      // Rebuilt on every turn because pipes close along the way; `owners` runs parallel to it.
      std::vector<pollfd> fds;
      std::vector<Worker*> owners;
      for (auto& w : workers)
        if (w.fd >= 0) {
          fds.push_back({w.fd, POLLIN, 0});
          owners.push_back(&w);
        }
      if (fds.empty()) break;
      if (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        broken = std::runtime_error(std::string("waiting for the simulation workers: ") + std::strerror(errno));
        break;
      }
      for (size_t i = 0; i < fds.size() && !broken; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        Worker& w = *owners[i];
        const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the worker has closed its end. An incomplete line left in `pending` is
        // dropped.
        if (n <= 0) {
          ::close(w.fd);
          w.fd = -1;
          continue;
        }
        w.pending.append(buffer, static_cast<size_t>(n));
        // One read can bring several lines or part of one, so complete lines are handled and the
        // remainder waits for the next read.
        for (size_t end; !broken && (end = w.pending.find('\n')) != std::string::npos;) {
          handleLine(w, w.pending.substr(0, end));
          w.pending.erase(0, end + 1);
        }
      }
      // With a failure at match 5, a worker that last reported 7 is stopped, while one that last
      // reported 2 goes on, as it may still fail at 4.
      if (failedIndex)
        for (auto& w : workers)
          if (w.fd >= 0 && w.lastIndex >= *failedIndex) stop(w);
    }
    if (broken) {
      StopAll(workers);
      throw *broken;
    }
    for (auto& w : workers) {
      int status = 0;
      ::waitpid(w.pid, &status, 0);
      // Cleared before StopAll can run below, which would otherwise signal and wait for a process
      // already collected.
      w.pid = -1;
      // A worker that reported a failure ends with 1.
      const bool failed = WIFEXITED(status) && WEXITSTATUS(status) == 1 && failedIndex;
      if (!w.stopped && !failed && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        StopAll(workers);
        throw std::runtime_error(WIFSIGNALED(status) ? "a simulation worker died of signal " +
                                                           std::to_string(WTERMSIG(status))
                                                     : "a simulation worker failed");
      }
    }
    // Thrown only after every worker was waited for, so no child process is left behind.
    if (failedIndex) throw MatchFailure(run, *failedIndex, failedMessage);
  }

  std::vector<MatchResult> results;
  results.reserve(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) throw std::runtime_error("match " + std::to_string(i) + " sent no result");
    results.push_back(std::move(*slots[i]));
  }
  return results;
}

}  // namespace KeloTool
