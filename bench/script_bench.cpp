// Script parsing throughput on one core: the line parser alone on a script held in memory,
// and the reader on the same script from a loose file, block by block (file reading, comment
// cutting and name substitution included). The goal is at least 30 MB/s.
//
//   bench_script [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "io/FileManager.h"
#include "platform/files.h"
#include "scenario/ElementParser.h"
#include "scenario/ScenarioParser.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"

namespace {

// One page of a typical script: speaker, voice, scenery with attributes, narration with the
// player's name, a delayed sound effect, a comment and the page break.
constexpr const char* kPage =
    "<voice name=\"v_tomori_0001\" object=\"chara1\">\n"
    "＠灯守\n"
    "「夜が明けるまで、ランタンを消さないでください。灯りが消えると、道も消えるのです」\n"
    "<set type=\"character\" name=\"tomori\" layer=\"chara1\" face=\"smile\" x=\"512\">\n"
    "%name%は小さくうなずき、古い石畳の上で、もう一度だけ振り返った。 // 間を取る\n"
    "<se name=\"se_lantern\" time=\"500\">\n"
    "風が吹き、灯影の町の屋根が、かすかに鳴った。\n"
    "<pb>\n";

std::string MakeScript(int pages) {
    const std::string page = Utility::Utf8ToString(kPage);
    std::string script;
    for (int i = 0; i < pages; ++i) script += page;
    return script;
}

std::vector<std::string> SplitLines(const std::string& script) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = script.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(script.substr(start, end - start));
    return lines;
}

void BM_ParseLine(benchmark::State& state) {
    const std::string script = MakeScript(1000);
    const std::vector<std::string> lines = SplitLines(script);
    const Scenario::ElementParser parser;
    std::vector<Scenario::Element> elements;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            elements.clear();
            parser.ParseLine(line, elements);
        }
        benchmark::DoNotOptimize(elements.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(script.size()));
}
BENCHMARK(BM_ParseLine)->Unit(benchmark::kMillisecond);

// A game tree with one script in a scratch folder, and the services the reader reads.
class ScriptTree {
public:
    explicit ScriptTree(const std::string& script)
        : m_folder(std::filesystem::temp_directory_path() /
                   ("tessel-script-bench-" + std::to_string(::getpid()))),
          m_files((std::filesystem::create_directories(m_folder / "Resource" / "Scenario"),
                   *Platform::FromNativePath(m_folder.string()) + "\\bin\\game")) {
        std::ofstream(m_folder / "Resource" / "Scenario" / "bench.ts", std::ios::binary)
            .write(script.data(), static_cast<std::streamsize>(script.size()));
        m_play.firstName = Utility::Utf8ToString("灯子");
    }
    ~ScriptTree() { std::filesystem::remove_all(m_folder); }

private:
    std::filesystem::path m_folder;
    Setting::SettingManager m_settings;
    IO::FileManager m_files;
    Variable::PlayData m_play;
};

void BM_ReadScript(benchmark::State& state) {
    const std::string script = MakeScript(1000);
    const ScriptTree tree(script);
    Scenario::ScenarioParser parser;
    Scenario::ElementCollector queue;
    for (auto _ : state) {
        if (!parser.Open("bench")) {
            state.SkipWithError("cannot open the script");
            return;
        }
        while (parser.ParseBlock(queue)) queue.Clear();
        queue.Clear();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(script.size()));
}
BENCHMARK(BM_ReadScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
