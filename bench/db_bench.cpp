// Store and load of the options, the voice switches, the system variables and one save's
// play variables, on file databases made from the sample game's SQL (goal: under 5 ms each).
//
//   bench_db [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "setting/SettingManager.h"
#include "sqlite/Connection.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace {

namespace fs = std::filesystem;

std::string ReadSql(const char* name) {
    std::ifstream in(fs::path(TESSEL_SAMPLE_DIR) / "db" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample's databases as files, the services loaded from them as on a first run.
struct Fixture {
    Fixture() : folder(fs::temp_directory_path() / "tessel-db-bench") {
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (auto [db, name] : {std::pair{&game, "gamedata"}, std::pair{&save, "savedata"}}) {
            db->Open((folder / (std::string(name) + ".tsed")).string());
            db->Execute(ReadSql((std::string(name) + ".sql").c_str()).c_str());
        }
        system.Initialize(game);
        system.Save(save);
        variables.Initialize(game);
        preference.Load(save);
        preference.LoadCharacterVoices(save);
    }
    ~Fixture() {
        game.Close();
        save.Close();
        fs::remove_all(folder);
    }

    fs::path folder;
    Setting::SettingManager settings;
    SQLite::Connection game;
    SQLite::Connection save;
    Variable::Preference preference;
    Variable::SystemVariableManager system;
    Variable::VariableManager variables;
};

void BM_Store(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        const bool stored = f.preference.Save(f.save) && f.preference.SaveCharacterVoices(f.save) &&
                            f.system.Save(f.save) && f.variables.Save(f.save, 0);
        if (!stored) state.SkipWithError("store failed");
    }
}
BENCHMARK(BM_Store)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    Fixture f;
    f.variables.Save(f.save, 0);
    for (auto _ : state) {
        const bool loaded = f.preference.Load(f.save) && f.preference.LoadCharacterVoices(f.save) &&
                            f.system.Load(f.save) && f.variables.Load(f.save, 0);
        if (!loaded) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
