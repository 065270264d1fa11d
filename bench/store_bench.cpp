// Durable writes of the key-value store, against the floor any durable write pays: one small
// write() and fsync() of a file in the same folder.
//
// The store lives in a temporary folder of the system's temporary directory (TMPDIR), which must
// be on a real disk for the figures to mean anything.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/key_value_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 1000;

fs::path makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "store-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_StoreSetIntDurable(benchmark::State& state) {
    auto folder = makeFolder();
    {
        auto store = engine::KeyValueStore::open(folder / "prefs.sqlite");
        if (!store) {
            state.SkipWithError(store.error().c_str());
            return;
        }
        int i = 0;
        for (auto _ : state) {
            (*store)->setInt("level" + std::to_string(i % 100), i);
            ++i;
        }
        if ((*store)->getInt("level0", -1) < 0) state.SkipWithError("write lost");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreSetIntDurable)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

// Reference: the cost of flushing one small record to disk, without SQLite.
void BM_ReferenceWriteFsync(benchmark::State& state) {
    auto folder = makeFolder();
    int fd = ::open((folder / "raw").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const char record[16] = "level0=12345678";
    for (auto _ : state) {
        if (::write(fd, record, sizeof record) != sizeof record || ::fsync(fd) != 0) state.SkipWithError("write");
    }
    ::close(fd);
    fs::remove_all(folder);
}
BENCHMARK(BM_ReferenceWriteFsync)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    auto folder = makeFolder();
    {
        auto store = engine::KeyValueStore::open(folder / "prefs.sqlite");
        if (!store) {
            state.SkipWithError(store.error().c_str());
            return;
        }
        for (int i = 0; i < 100; ++i) (*store)->setInt("level" + std::to_string(i), i);
        int i = 0;
        for (auto _ : state) benchmark::DoNotOptimize((*store)->getInt("level" + std::to_string(i++ % 100)));
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
