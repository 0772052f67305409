#include "setting/SettingManager.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <fstream>
#include <optional>
#include <string>

#include "debug/DebugManager.h"
#include "io/DecodeFile.h"
#include "io/FileManager.h"
#include "platform/files.h"
#include "setting/SettingSerialization.h"

namespace Setting {
namespace {

constexpr const char kPackedName[] = "pf.dat";
constexpr const char kPlainName[] = "Preference.xml";

// The archive's error with a message that names the file and what is wrong in it; the
// archive's own message for a stream error repeats whatever the system's last error was
// ("No such file or directory" for a file that is there).
class SettingFileError : public boost::archive::archive_exception {
public:
    SettingFileError(exception_code code, std::string message)
        : archive_exception(code), m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

[[noreturn]] void Fail(const std::string& name,
                       boost::archive::archive_exception::exception_code code,
                       const std::string& reason) {
    const std::string message = name + ": " + reason;
    Debug::DebugManager::Log("Settings: " + message + "\n");
    throw SettingFileError(code, message);
}

// A settings file that cannot be read at all fails the way a malformed one does, so the
// start-up shows the same error box with the file's name.
[[noreturn]] void FailToOpen(const std::string& name, const std::string& reason) {
    Fail(name, boost::archive::archive_exception::input_stream_error, reason);
}

// The line (from 1) on which the reading stopped, or 0 when the stream cannot tell.
int LineReached(std::istream& document) {
    document.clear();
    const std::streamoff reached = document.tellg();
    if (reached < 0 || !document.seekg(0)) return 0;
    int line = 1;
    for (std::streamoff at = 0; at < reached; ++at) {
        const int c = document.get();
        if (c == std::char_traits<char>::eof()) break;
        if (c == '\n') ++line;
    }
    return line;
}

// What the archive found wrong, without the system's last error that a stream error adds.
std::string DescribeParseError(const boost::archive::archive_exception& e) {
    if (e.code == boost::archive::archive_exception::input_stream_error)
        return "an element or value does not read, or the file ends early";
    return e.what();
}

// The decoded plaintext of pf.dat (and the scrambled copy that IO::DecodeFile normally
// consumes), removed however the load ends: the settings are shipped scrambled so that they
// do not lie around as text.
class DecodedCopy {
public:
    explicit DecodedCopy(std::string native) : m_native(std::move(native)) {}
    ~DecodedCopy() {
        Platform::DeleteFile(m_native + ".cpt");
        Platform::DeleteFile(m_native);
    }
    DecodedCopy(const DecodedCopy&) = delete;
    DecodedCopy& operator=(const DecodedCopy&) = delete;

private:
    std::string m_native;
};

}  // namespace

void SettingManager::Load() {
    m_itemsRead = 0;  // until the items are read
    const std::string folder = IO::FileManager::GetInstance()->GetPath(IO::FileManager::Executable);
    const char* name = kPlainName;
    std::optional<std::string> path;
    std::optional<DecodedCopy> decoded;  // outlives the stream below

    const auto packed = Platform::ToNativePath(folder + kPackedName);
    if (packed && Platform::FileExists(*packed)) {
        name = kPackedName;
        const auto temp = Platform::CreateTempFile("Tsl");
        if (!temp) FailToOpen(name, "no temporary file to decode into");
        decoded.emplace(*temp);
        if (!Platform::CopyFile(*packed, *temp + ".cpt") || !IO::DecodeFile(*temp))
            FailToOpen(name, "cannot be decoded into the temporary folder");
        path = *temp;
    } else {
        path = Platform::ToNativePath(folder + kPlainName);
        if (path && !Platform::FileExists(*path))
            FailToOpen(std::string(kPackedName) + ", " + kPlainName, "neither is in " + folder);
    }

    std::ifstream document;
    if (path) document.open(*path);
    if (!document.is_open()) FailToOpen(name, "cannot be opened in " + folder);
    try {
        Read(document);
    } catch (const boost::archive::archive_exception& e) {
        // The scrambled file's own lines mean nothing to anyone: the line is that of the
        // decoded text.
        const int line = LineReached(document);
        std::string where;
        if (line > 0)
            where = "line " + std::to_string(line) + (decoded ? " of its decoded text" : "");
        if (Serialization::t_item)
            where += (where.empty() ? "in the " : ", in the ") +
                     std::string(Serialization::t_item) + " record";
        Fail(name, e.code, (where.empty() ? where : where + ": ") + DescribeParseError(e));
    }
}

void SettingManager::Read(std::istream& document) {
    struct Reading {
        explicit Reading(std::istream& document) { Serialization::t_document = &document; }
        ~Reading() { Serialization::t_document = nullptr; }
    } reading(document);
    m_itemsRead = 0;
    Serialization::t_item = nullptr;
    boost::archive::xml_iarchive archive(document);
    SerializeItems(archive, *this);
}

}  // namespace Setting
