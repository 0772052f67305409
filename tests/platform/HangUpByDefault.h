// For tests of the hang-up of the terminal the game was started from (SIGHUP): while one lives,
// the process takes it as a game started from a terminal does, whatever the test runner set (a
// runner started with nohup ignores it, and the game then rightly leaves it alone).
#pragma once

#include <csignal>

namespace TestSupport {

class HangUpByDefault {
public:
    HangUpByDefault() {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigaction(SIGHUP, &byDefault, &m_former);
    }
    ~HangUpByDefault() { sigaction(SIGHUP, &m_former, nullptr); }
    HangUpByDefault(const HangUpByDefault&) = delete;
    HangUpByDefault& operator=(const HangUpByDefault&) = delete;

private:
    struct sigaction m_former {};
};

}  // namespace TestSupport
