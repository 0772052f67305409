// Start-up reading of the sample game's settings: Preference.xml, the byte-inverted pf.dat
// (decoded through a temporary file), and the parse alone from memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "io/DecodeFile.h"
#include "io/FileManager.h"
#include "platform/files.h"
#include "platform/text.h"
#include "setting/SettingManager.h"
#include "setting/SettingWriter.h"

namespace {

namespace fs = std::filesystem;

// The sample's settings as the game ships them: the UTF-8 source converted and rewritten.
const std::string& ShippedDocument() {
    static const std::string document = [] {
        std::ifstream in(TESSEL_SAMPLE_DIR "/settings/Preference.xml", std::ios::binary);
        const std::string source{std::istreambuf_iterator<char>(in), {}};
        std::istringstream cp932(Platform::Utf8ToCp932(source).value_or(""));
        Setting::SettingManager settings;
        settings.Read(cp932);
        std::ostringstream out;
        Setting::WriteSettings(settings, out);
        return out.str();
    }();
    return document;
}

// A game folder whose executable folder holds the settings file `name`.
class GameFolder {
public:
    GameFolder(const char* name, bool inverted)
        : m_root(fs::temp_directory_path() /
                 ("tessel-settings-bench-" + std::to_string(getpid()))) {
        fs::create_directories(m_root / "bin");
        std::string bytes = ShippedDocument();
        if (inverted) IO::InvertBytes(bytes.data(), bytes.size());
        std::ofstream(m_root / "bin" / name, std::ios::binary) << bytes;
    }
    ~GameFolder() { fs::remove_all(m_root); }
    std::string ExecutablePath() const {
        return *Platform::FromNativePath((m_root / "bin" / "quenvale").string());
    }

private:
    fs::path m_root;
};

void LoadFrom(benchmark::State& state, const char* name, bool inverted) {
    ShippedDocument();  // made before the timed manager exists: there is one at a time
    GameFolder folder(name, inverted);
    IO::FileManager files(folder.ExecutablePath());
    for (auto _ : state) {
        Setting::SettingManager settings;
        settings.Load();
        benchmark::DoNotOptimize(settings.m_systemSetting.gameFps);
    }
}

void BM_LoadPreferenceXml(benchmark::State& state) { LoadFrom(state, "Preference.xml", false); }
void BM_LoadPfDat(benchmark::State& state) { LoadFrom(state, "pf.dat", true); }

void BM_ReadFromMemory(benchmark::State& state) {
    const std::string& document = ShippedDocument();
    for (auto _ : state) {
        Setting::SettingManager settings;
        std::istringstream in(document);
        settings.Read(in);
        benchmark::DoNotOptimize(settings.m_systemSetting.gameFps);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}

BENCHMARK(BM_LoadPreferenceXml)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPfDat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadFromMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
