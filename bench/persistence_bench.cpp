// Saves and start-up against the cipher and the disk, on the state of a long match.
//
//   build/default/bench/persistence_bench [--rounds=10000] [--repeats=101]
//
// The shipped configuration is played for 10,000 scripted rounds; its real state is the
// state saved and restored here. Files go to a fresh folder under the system's temporary
// folder (KELO_BENCH_DIR moves it, say onto the device the game will run from).
//
// Saves: SaveGameState of that state (backup rotation, serialisation, encryption, the
// write) against encrypting the same number of bytes with the same cipher and writing them
// the way any file that must survive a crash is written (to a new file, flushed to the
// device, renamed over the old one, the folder flushed). The flushes dominate both sides
// on a real disk, so a second figure compares the work on the processor alone: the state
// serialised and encrypted in memory against the same number of bytes encrypted. Start-up: InitGameCore
// from the shipped configuration asset and that saved state (asset load, decryption,
// the engine restored, the saved state read and restored), driven frame after frame as the
// game's loop drives it, against reading both files and decrypting them. The two sides of
// each pair alternate, so machine noise hits both; the figures are medians.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <sstream>
#include <system_error>

#include "bench_support.h"
#include "crypto/encryptor.h"
#include "crypto/key_material.h"
#include "persistence/async_json_file_reader.h"
#include "persistence/configuration_export.h"
#include "persistence/game_core.h"
#include "persistence/save_system.h"
#include "reflect/graph_io.h"
#include "runtime/asset_catalogue.h"
#include "runtime/scheduler.h"
#include "runtime/task.h"

namespace {

using namespace KeloBench;
namespace fs = std::filesystem;

int rounds = 10000;
int repeats = 101;  // pairs per figure: a shared machine stalls a thread now and then
constexpr const char* kDevice = "bench-device";

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A fresh folder, removed at exit.
struct Folder {
  fs::path path;
  Folder() {
    const char* base = std::getenv("KELO_BENCH_DIR");
    path = (base && *base ? fs::path(base) : fs::temp_directory_path()) /
           ("kelo-persistence-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// The long match, played once: its real state and the shipped configuration asset.
struct LongMatch {
  std::shared_ptr<ZeltCardKeloGame::KeloRootState> state;
  std::string asset;
  LongMatch() {
    SeedShared(1);
    const ZeltUtility::Json config = ShippedConfiguration();
    asset = ZeltUtility::BuildConfigurationAsset(config, ObscureEncryption::KeyMaterial());
    ZeltCardKeloGame::KeloJsonFactory factory(config);
    KeloGameService service(factory, nullptr);
    for (int r = 1; r <= rounds; ++r) service.CatchResponse(TableCard(service), Answer(service, r));
    state = service.GameState();
  }
  static LongMatch& Get() {
    static LongMatch match;
    return match;
  }
};

// A new file, flushed, renamed over `path`, the folder flushed.
void WriteDurably(const fs::path& path, const std::string& bytes) {
  const fs::path partial = path.string() + ".new";
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + partial.string());
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) throw std::system_error(errno, std::generic_category(), "write " + partial.string());
    done += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  if (::rename(partial.c_str(), path.c_str()) != 0)
    throw std::system_error(errno, std::generic_category(), "rename " + path.string());
  const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return std::move(out).str();
}

std::string Encrypt(const ObscureEncryption::Encryptor& encryptor, const std::string& plain) {
  std::ostringstream out(std::ios::binary);
  auto stream = encryptor.EncryptionStream(out);
  stream.write(plain.data(), static_cast<std::streamsize>(plain.size()));
  stream.Close();
  return std::move(out).str();
}

std::string Decrypt(const ObscureEncryption::Encryptor& encryptor, const std::string& cipher) {
  std::istringstream in(cipher);
  auto stream = encryptor.DecryptionStream(in);
  std::string plain(cipher.size(), '\0');
  stream.read(plain.data(), static_cast<std::streamsize>(plain.size()));
  plain.resize(static_cast<size_t>(stream.gcount()));
  stream.Close();
  return plain;
}

// Drives the scheduler the way the game's loop does, one frame after another without waiting
// for the worker, as fast as the machine runs them: the worker's reads overlap this thread's
// work as they do in the game. (RunUntilComplete, made for tests and tools, waits for every
// queued worker job before each frame, which would put the overlapping reads one after the
// other.)
void RunAsTheGameLoopDoes(ZeltUtility::Scheduler& scheduler, ZeltUtility::Task<void> task) {
  task.Start();
  while (!task.IsDone()) scheduler.Advance(0);
  task.GetResult();
}

struct Pair {
  double measured = 0, baseline = 0;
  size_t bytes = 0;
  bool done = false;
};
Pair save, saveCpu, startUp;

void BM_SaveGameState(benchmark::State& state) {
  auto& match = LongMatch::Get();
  Folder folder;
  ZeltUtility::Scheduler scheduler;
  ZeltUtility::SaveSystem saves{ZeltUtility::SaveSystemSettings{folder.path, std::string(kDevice)}};
  // A first save, so that every measured one rotates the file into its backup.
  scheduler.RunUntilComplete(saves.SaveGameState(match.state, false, false));
  const size_t fileBytes = fs::file_size(folder.path / ZeltUtility::SaveSystem::kStateFileName);
  const ObscureEncryption::Encryptor encryptor(ObscureEncryption::SavePassphrase(kDevice));
  // Plain bytes that encrypt to a file of the same size.
  std::string plain(fileBytes - ObscureEncryption::Encryptor::kBlockSize / 2, '\0');
  std::mt19937 random(7);
  for (char& c : plain) c = static_cast<char>(random());
  const fs::path plainFile = folder.path / "baseline";

  std::vector<double> measured, baseline, measuredCpu, baselineCpu;
  for (auto _ : state) {
    for (int i = 0; i < repeats; ++i) {
      auto start = Clock::now();
      scheduler.RunUntilComplete(saves.SaveGameState(match.state, false, false));
      measured.push_back(Since(start));
      start = Clock::now();
      WriteDurably(plainFile, Encrypt(encryptor, plain));
      baseline.push_back(Since(start));
      start = Clock::now();
      benchmark::DoNotOptimize(Encrypt(encryptor, ZeltUtility::WriteGraph(*match.state)));
      measuredCpu.push_back(Since(start));
      start = Clock::now();
      benchmark::DoNotOptimize(Encrypt(encryptor, plain));
      baselineCpu.push_back(Since(start));
    }
  }
  save = {Median(measured), Median(baseline), fileBytes, true};
  saveCpu = {Median(measuredCpu), Median(baselineCpu), fileBytes, true};
  state.counters["serialise_encrypt_us"] = saveCpu.measured;
  state.counters["encrypt_us"] = saveCpu.baseline;
  state.counters["save_us"] = save.measured;
  state.counters["encrypt_write_us"] = save.baseline;
  state.counters["bytes"] = static_cast<double>(fileBytes);
  state.counters["ratio"] = save.measured / save.baseline;
}
BENCHMARK(BM_SaveGameState)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InitGameCore(benchmark::State& state) {
  auto& match = LongMatch::Get();
  Folder content, data;
  {
    std::ofstream(content.path / "assets.json") << R"({"labels": {"KeloConfig": "conf.txt"}})";
    std::ofstream(content.path / "conf.txt", std::ios::binary) << match.asset;
  }
  ZeltUtility::AsyncJsonFileReader::SetCatalogue(
      std::make_shared<ZeltUtility::AssetCatalogue>(std::vector<fs::path>{content.path}));
  ZeltUtility::Scheduler scheduler;
  {
    ZeltUtility::SaveSystem saves{ZeltUtility::SaveSystemSettings{data.path, std::string(kDevice)}};
    scheduler.RunUntilComplete(saves.SaveGameState(match.state, false, false));
  }
  const fs::path assetFile = content.path / "conf.txt";
  const fs::path stateFile = data.path / ZeltUtility::SaveSystem::kStateFileName;
  const size_t bytes = fs::file_size(assetFile) + fs::file_size(stateFile);

  std::vector<double> measured, baseline;
  for (auto _ : state) {
    for (int i = 0; i < repeats; ++i) {
      auto start = Clock::now();
      {
        ZeltUtility::SaveSystem saves{ZeltUtility::SaveSystemSettings{data.path, std::string(kDevice)}};
        auto core = std::make_shared<ZeltUtility::GameCore>(saves);
        RunAsTheGameLoopDoes(scheduler, core->InitGameCore());
        benchmark::DoNotOptimize(core->GameState());
        measured.push_back(Since(start));
      }
      start = Clock::now();
      const ObscureEncryption::Encryptor assetCipher(ObscureEncryption::ConfigurationPassphrase());
      const ObscureEncryption::Encryptor saveCipher(ObscureEncryption::SavePassphrase(kDevice));
      std::string a = Decrypt(assetCipher, ReadWhole(assetFile));
      std::string b = Decrypt(saveCipher, ReadWhole(stateFile));
      benchmark::DoNotOptimize(a.data());
      benchmark::DoNotOptimize(b.data());
      baseline.push_back(Since(start));
    }
  }
  ZeltUtility::AsyncJsonFileReader::SetCatalogue(nullptr);
  startUp = {Median(measured), Median(baseline), bytes, true};
  state.counters["init_us"] = startUp.measured;
  state.counters["read_decrypt_us"] = startUp.baseline;
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["ratio"] = startUp.measured / startUp.baseline;
}
BENCHMARK(BM_InitGameCore)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string Detail(const Pair& p, const char* what, const char* against) {
  return std::string(what) + " " + std::to_string(p.measured) + " us, " + against + " " +
         std::to_string(p.baseline) + " us, " + std::to_string(p.bytes) + " bytes";
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::atoi(argv[i] + 9);
    if (std::strncmp(argv[i], "--repeats=", 10) == 0) repeats = std::atoi(argv[i] + 10);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bool pass = true;
  if (save.done) {
    pass &= ReportTarget("save", save.measured / save.baseline, 3.0,
                         Detail(save, "SaveGameState", "encrypt and write durably"));
    // Not a target: the processor's share of a save, where the disk does not hide it.
    ReportFigure("save-cpu", saveCpu.measured / saveCpu.baseline, Detail(saveCpu, "serialise and encrypt", "encrypt"));
  }
  if (startUp.done)
    pass &= ReportTarget("start-up", startUp.measured / startUp.baseline, 3.0,
                         Detail(startUp, "InitGameCore", "read and decrypt"));
  return pass ? 0 : 2;
}
