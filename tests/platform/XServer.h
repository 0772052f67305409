// Xvfb for the tests that need a real X server: started on a display number of its own choosing
// and named once it accepts clients. It ends with the test process, however that ends.
#pragma once

#include <sys/types.h>

#include <string>

namespace PlatformTest {

class XServer {
public:
    // `screen` as Xvfb takes it: width x height x depth.
    explicit XServer(const std::string& screen);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N"; empty when the server could not be started.
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

}  // namespace PlatformTest
