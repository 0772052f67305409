#include "platform/system.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace Platform {
namespace {

std::string RuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        if (FolderExists(runtime)) return runtime;
    return GetTempFolder();
}

// The lock and socket names: a hash of the instance name keeps them short (a socket path
// has a 108-byte limit) and free of characters a file name cannot hold.
std::string BaseName(const std::string& name) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    char text[40];
    std::snprintf(text, sizeof text, "tessel-%016llx", static_cast<unsigned long long>(hash));
    return RuntimeFolder() + "/" + text;
}

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// Why the request could not be sent, in the system's words, or empty when it was.
std::string SendRaiseRequest(const std::string& socketPath, const std::string& title) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::strerror(errno);
    const sockaddr_un address = SocketAddress(socketPath);
    std::string error;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::send(fd, title.data(), title.size(), MSG_NOSIGNAL) < 0)
        error = std::strerror(errno);
    ::close(fd);
    return error;
}

// Another process holds the lock only when the system says so: any other failure (a file
// system without locks) leaves the lock to nobody.
bool HeldElsewhere(int error) { return error == EWOULDBLOCK; }

}  // namespace

void ReturnLargeBlocksToSystem() {
    // Setting the bound also stops the C library from moving it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

std::unique_ptr<SingleInstance> SingleInstance::Acquire(const std::string& name,
                                                        const std::string& title,
                                                        Unreached* unreached) {
    const std::string base = BaseName(name);
    const std::string lockPath = base + ".lock";
    const std::string socketPath = base + ".sock";

    const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) {
        // No runtime folder to lock in: run rather than refuse to start.
        std::fprintf(stderr, "single instance: cannot open %s\n", lockPath.c_str());
        return std::unique_ptr<SingleInstance>(new SingleInstance(-1, -1, {}, {}));
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lockFd);
        if (!HeldElsewhere(error)) {
            std::fprintf(stderr, "single instance: cannot lock %s: %s\n", lockPath.c_str(),
                         std::strerror(error));
            return std::unique_ptr<SingleInstance>(new SingleInstance(-1, -1, {}, {}));
        }
        if (std::string why = SendRaiseRequest(socketPath, title); !why.empty()) {
            std::fprintf(stderr, "single instance: cannot reach the running game at %s: %s\n",
                         socketPath.c_str(), why.c_str());
            if (unreached) *unreached = {socketPath, std::move(why)};
        }
        return nullptr;
    }

    // We own the name, so a socket file left by a crashed owner is stale.
    ::unlink(socketPath.c_str());
    int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un address = SocketAddress(socketPath);
    if (listenFd >= 0 &&
        (::bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
         ::listen(listenFd, 4) != 0)) {
        ::close(listenFd);
        listenFd = -1;
    }
    return std::unique_ptr<SingleInstance>(
        new SingleInstance(lockFd, listenFd, lockPath, listenFd >= 0 ? socketPath : ""));
}

SingleInstance::SingleInstance(int lockFd, int listenFd, std::string lockPath,
                               std::string socketPath)
    : m_lockFd(lockFd),
      m_listenFd(listenFd),
      m_lockPath(std::move(lockPath)),
      m_socketPath(std::move(socketPath)) {}

SingleInstance::FolderHold SingleInstance::HoldFolder(const std::string& folderNative,
                                                      const std::string& title) {
    using Outcome = FolderHold::Outcome;
    const std::string path = folderNative + "/" + kFolderLockName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return {Outcome::kUnguarded, std::strerror(errno)};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (!HeldElsewhere(error)) {
            ::close(fd);
            return {Outcome::kUnguarded, std::strerror(error)};
        }
        // The holder wrote where it listens; a full disk may have left nothing.
        std::string socketPath;
        char buffer[256];
        ssize_t n;
        while (socketPath.size() < 4096 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
            socketPath.append(buffer, n);
        ::close(fd);
        // Said in the system's words, as every other reason is: the file holds no address.
        return {Outcome::kHeldElsewhere, socketPath.empty() ? std::string(std::strerror(ENODATA))
                                                            : SendRaiseRequest(socketPath, title)};
    }
    if (::ftruncate(fd, 0) != 0 || ::write(fd, m_socketPath.data(), m_socketPath.size()) !=
                                       static_cast<ssize_t>(m_socketPath.size()))
        std::fprintf(stderr, "single instance: cannot write %s\n", path.c_str());
    if (m_folderLockFd >= 0) ::close(m_folderLockFd);
    m_folderLockFd = fd;
    return {};
}

SingleInstance::~SingleInstance() {
    if (m_folderLockFd >= 0) ::close(m_folderLockFd);
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(m_socketPath.c_str());
    }
    if (m_lockFd >= 0) ::close(m_lockFd);  // releases the lock; the file stays for the next start
}

std::vector<std::string> SingleInstance::TakeRaiseRequests() {
    std::vector<std::string> titles;
    if (m_listenFd < 0) return titles;
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        // The sender writes its title and closes at once; wait a little for it, no more.
        timeval timeout{0, 100 * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string title;
        char buffer[256];
        ssize_t n;
        while (title.size() < 4096 && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            title.append(buffer, n);
        ::close(fd);
        titles.push_back(std::move(title));
    }
    return titles;
}

}  // namespace Platform
