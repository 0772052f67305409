// tessel_settings: makes the settings files that ship beside the game's executable.
//
//   tessel_settings write <source.xml> <Preference.xml>
//   tessel_settings invert <in> <out>
//
// write: the source is a settings file in the loader's own XML shape, kept in UTF-8 so that
// its Japanese text can be edited as text. The tool converts it to CP932, reads it with the
// engine's loader, so a source that the engine would reject fails here with the loader's
// message, and writes the records back through the same serialisation: the canonical layout
// with CP932 strings, exactly what the engine reads. In the source the class_id,
// tracking_level and version attributes may be left out, lists need their "count" and
// "item_version", and a number must end right at its end tag ("<Version>100</Version>").
// The written declaration says UTF-8, as Boost always writes it; the loader ignores it.
//
// invert: complements every byte; it turns Preference.xml into pf.dat, gamedata.tsed into
// gd.dat and savedata.tsed into sd.dat, and each back again.
#include <boost/archive/archive_exception.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "io/DecodeFile.h"
#include "platform/files.h"
#include "platform/text.h"
#include "setting/SettingManager.h"
#include "setting/SettingWriter.h"

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Writes the whole file or, on failure, leaves none behind for the build to pick up.
bool WriteFile(const std::string& path, std::string_view bytes) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (out) return true;
    }
    Platform::DeleteFile(path);
    return false;
}

int Fail(const std::string& message) {
    std::cerr << "tessel_settings: " << message << "\n";
    return 1;
}

int WriteSettings(const std::string& sourcePath, const std::string& outputPath) {
    std::optional<std::string> source = ReadFile(sourcePath);
    if (!source) return Fail("cannot read " + sourcePath);
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (source->starts_with(kBom)) source->erase(0, kBom.size());
    const std::optional<std::string> text = Platform::Utf8ToCp932(*source);
    if (!text) return Fail(sourcePath + ": not UTF-8, or holds characters that CP932 lacks");

    Setting::SettingManager settings;
    std::istringstream document(*text);
    try {
        settings.Read(document);
    } catch (const boost::archive::archive_exception& e) {
        return Fail(sourcePath + ": " + e.what());
    }
    // The loader stops after the fourteenth item and its archive consumes the root's end
    // tag; anything left over is an item too many or a misplaced end tag.
    document >> std::ws;
    if (document.peek() != std::char_traits<char>::eof())
        return Fail(sourcePath + ": unexpected content after the fourteenth item");

    std::ostringstream output;
    Setting::WriteSettings(settings, output);
    if (!WriteFile(outputPath, output.str())) return Fail("cannot write " + outputPath);
    return 0;
}

int InvertFile(const std::string& inputPath, const std::string& outputPath) {
    std::optional<std::string> bytes = ReadFile(inputPath);
    if (!bytes) return Fail("cannot read " + inputPath);
    IO::InvertBytes(bytes->data(), bytes->size());
    if (!WriteFile(outputPath, *bytes)) return Fail("cannot write " + outputPath);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc == 4 ? argv[1] : "";
    if (command == "write") return WriteSettings(argv[2], argv[3]);
    if (command == "invert") return InvertFile(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: tessel_settings write <source.xml> <Preference.xml>\n"
                 "       tessel_settings invert <in> <out>\n");
    return 2;
}
