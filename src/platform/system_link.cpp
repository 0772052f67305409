// Opening web links: the address is checked here and handed to `xdg-open` as one argument of
// an argument vector, so no text from a database ever reaches a shell.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/system.h"

namespace Platform {
namespace {

std::mutex g_starterMutex;
ProgramStarter g_starter;

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsWebAddress(const std::string& address) {
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    if (address.size() == rest) return false;
    // Blanks, control characters and anything beyond ASCII have no place in an address.
    for (const char c : address)
        if (c <= ' ' || c >= 0x7F) return false;
    return true;
}

// Double fork, so the browser is never our child to wait for and leaves no zombie. The
// parent has other threads (sound, timer), so between fork and exec only async-signal-safe
// calls are made; the vector of pointers is built before. A close-on-exec pipe tells whether
// the exec succeeded: it reaches end of file at the exec, or carries the errno of a failure.
bool StartDetached(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(status[0]);
        ::close(status[1]);
        return false;
    }
    if (child == 0) {
        ::close(status[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(argv[0], argv.data());
            const int error = errno;
            (void)!::write(status[1], &error, sizeof error);
            ::_exit(127);
        }
        if (grandchild < 0) {
            const int error = errno;
            (void)!::write(status[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(status[1]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(status[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(status[0]);
    return got == 0;
}

}  // namespace

void SetProgramStarter(ProgramStarter starter) {
    std::lock_guard lock(g_starterMutex);
    g_starter = std::move(starter);
}

LinkResult OpenLink(const std::string& address) {
    if (!IsWebAddress(address)) return LinkResult::Refused;
    const std::vector<std::string> arguments{"xdg-open", address};
    ProgramStarter starter;
    {
        std::lock_guard lock(g_starterMutex);
        starter = g_starter;
    }
    const bool started = starter ? starter(arguments) : StartDetached(arguments);
    return started ? LinkResult::Opened : LinkResult::Failed;
}

}  // namespace Platform
