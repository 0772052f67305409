#include "platform/XServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace PlatformTest {

XServer::XServer(const std::string& screen) {
    int ready[2];
    if (pipe(ready) != 0) return;
    // Made before the fork: the child of a process with threads may only make system calls.
    const std::string fd = std::to_string(ready[1]);
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // It tells on standard error of each display number it finds taken.
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDERR_FILENO);
        close(ready[0]);
        // -noreset: otherwise the server resets whenever its last client leaves (a test's own
        // look at it), and refuses the next one, SDL's, while it does.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // The number comes with a newline once the server accepts clients, perhaps in more than
    // one piece; the pipe stays open until then, or Xvfb, failing to write the rest, ends.
    std::string number;
    char piece[16];
    while (m_pid > 0 && (number.empty() || number.back() != '\n')) {
        const ssize_t n = read(ready[0], piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        number.append(piece, static_cast<std::size_t>(n));
    }
    close(ready[0]);
    if (!number.empty() && number.back() == '\n')
        m_display = ":" + std::to_string(std::atoi(number.c_str()));
}

XServer::~XServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace PlatformTest
