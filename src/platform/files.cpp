#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace Platform {
namespace {

thread_local std::string g_lastError;

// Set while a ManualExecutablePath lives.
std::optional<std::string> g_manualExecutable;

// Keeps the system's reason for the failure just seen (errno), for GetLastFileError.
bool Failed() {
    g_lastError = std::strerror(errno);
    return false;
}

bool IsAsciiCaseEqual(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return false;
    }
    return true;
}

bool PathExists(const std::string& native) {
    struct stat st;
    return ::stat(native.c_str(), &st) == 0;
}

// Finds the entry of `folder` whose name equals `name` ignoring ASCII case.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder,
                                                 const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsAsciiCaseEqual(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Walks the path one component at a time, taking the exact name when it exists and
// otherwise the first entry that matches it ignoring case. Unresolvable tails are kept
// as given, so the caller's open fails and reports the path it asked for.
std::string ResolveCase(const std::string& path) {
    std::string resolved = path.starts_with('/') ? "/" : "";
    std::size_t pos = resolved.size();
    bool resolving = true;
    while (pos <= path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(pos, end - pos);
        if (!part.empty()) {
            if (resolving) {
                const std::string folder = resolved.empty() ? "." : resolved;
                if (!PathExists(resolved + part)) {
                    if (auto match = FindEntryIgnoringCase(folder, part))
                        part = *match;
                    else
                        resolving = false;
                }
            }
            resolved += part;
            if (end < path.size()) resolved += '/';
        }
        pos = end + 1;
    }
    return resolved;
}

bool SyncToDisk(const std::string& native, int flags) {
    const int fd = ::open(native.c_str(), flags | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::optional<std::string> ToNativePath(const std::string& enginePath) {
    if (!enginePath.starts_with('/') && !enginePath.starts_with('\\')) return std::nullopt;
    // Byte-wise: "/" is never part of a UTF-8 or CP932 character, and a "\" byte that is
    // the second byte of a CP932 character still lies after the system folder.
    const std::size_t firstBackslash = enginePath.find('\\');
    const std::size_t folderEnd = enginePath.rfind('/', firstBackslash) + 1;  // npos + 1 = 0
    auto utf8 = Cp932ToUtf8(std::string_view(enginePath).substr(folderEnd));
    if (!utf8) return std::nullopt;
    for (char& c : *utf8)
        if (c == '\\') c = '/';
    std::string path = enginePath.substr(0, folderEnd) + *utf8;
    if (PathExists(path)) return path;
    return ResolveCase(path);
}

std::optional<std::string> FromNativePath(const std::string& native) {
    // In UTF-8 no byte of a multibyte character is "/", so the swap is safe before converting.
    std::string path = native;
    for (char& c : path)
        if (c == '/') c = '\\';
    return Utf8ToCp932(path);
}

ManualExecutablePath::ManualExecutablePath(std::string native) {
    g_manualExecutable = std::move(native);
}

ManualExecutablePath::~ManualExecutablePath() { g_manualExecutable.reset(); }

std::string GetExecutablePath() {
    if (g_manualExecutable) return *g_manualExecutable;
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetAppDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return WithoutTrailingSlashes(xdg);
    if (const char* home = std::getenv("HOME"); home && *home)
        return WithoutTrailingSlashes(std::string(home) + "/.local/share");
    return {};
}

std::string GetTempFolder() {
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) return WithoutTrailingSlashes(tmp);
    return "/tmp";
}

bool FileExists(const std::string& native) {
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& native) {
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetReadWriteError(const std::string& native) {
    const int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

std::string GetReadError(const std::string& native) {
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat status {};
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    ::close(fd);
    return folder ? std::strerror(EISDIR) : std::string();
}

std::string GetFolderWriteError(const std::string& native) {
    if (::faccessat(AT_FDCWD, native.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return std::strerror(errno);
    return {};
}

std::vector<std::string> ListFiles(const std::string& folderNative) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folderNative.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (FileExists(folderNative + "/" + entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

std::string GetNameTooLongError() { return std::strerror(ENAMETOOLONG); }

std::string GetLastFileError() { return g_lastError; }

bool CreateFolder(const std::string& native) {
    if (::mkdir(native.c_str(), 0755) == 0) return true;
    if (errno == EEXIST) {
        if (FolderExists(native)) return true;
        errno = ENOTDIR;  // a file of that name: it is no folder, nor can one be made there
    }
    return Failed();
}

bool CreateFolders(const std::string& native) {
    // The first level that could not be made says why; the levels below it fail for want of
    // it.
    std::string firstError;
    for (std::size_t pos = native.find('/', 1); pos != std::string::npos;
         pos = native.find('/', pos + 1))
        if (!CreateFolder(native.substr(0, pos)) && firstError.empty()) firstError = g_lastError;
    if (CreateFolder(native)) return true;
    if (!firstError.empty()) g_lastError = firstError;
    return false;
}

std::optional<std::string> CreateTempFile(const std::string& prefix) {
    std::string pattern = GetTempFolder() + "/" + prefix + "XXXXXX";
    if (pattern.find('\\') != std::string::npos) return std::nullopt;
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return pattern;
}

bool CopyFile(const std::string& fromNative, const std::string& toNative) {
    const int in = ::open(fromNative.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Failed();
    const int out = ::open(toNative.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        Failed();
        ::close(in);
        return false;
    }
    bool copied = true;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            copied = Failed();
            break;
        }
        for (ssize_t done = 0; copied && done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put >= 0)
                done += put;
            else if (errno != EINTR)
                copied = Failed();
        }
        if (!copied) break;
    }
    ::close(in);
    if (::close(out) != 0 && copied) copied = Failed();
    if (!copied) ::unlink(toNative.c_str());
    return copied;
}

bool ReplaceFile(const std::string& fromNative, const std::string& toNative) {
    // The data reaches the disk before the name does, and the new name after the rename, so
    // a power cut leaves the old file or the whole new one, never an empty one.
    if (!SyncToDisk(fromNative, O_RDONLY)) return Failed();
    if (std::rename(fromNative.c_str(), toNative.c_str()) != 0) return Failed();
    const std::size_t slash = toNative.rfind('/');
    SyncToDisk(slash == std::string::npos ? "." : toNative.substr(0, slash + 1), O_DIRECTORY);
    return true;
}

bool DeleteFile(const std::string& native) {
    return ::unlink(native.c_str()) == 0 || errno == ENOENT || Failed();
}

std::optional<std::uint64_t> GetFileSize(const std::string& native) {
    struct stat st;
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace Platform
