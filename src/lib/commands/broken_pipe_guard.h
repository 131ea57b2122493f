#pragma once

#include <signal.h>

namespace hmi::commands {

// While one lives, a write by this thread into a pipe whose reader has gone
// fails with EPIPE instead of raising SIGPIPE, whose default action ends the
// whole program. The signal is blocked for this thread only, and one that
// the guarded writes raised is taken out before the old mask returns.
class BrokenPipeGuard {
public:
    BrokenPipeGuard();
    BrokenPipeGuard(BrokenPipeGuard const&) = delete;
    BrokenPipeGuard& operator=(BrokenPipeGuard const&) = delete;
    ~BrokenPipeGuard();

private:
    sigset_t m_previous_mask;
    bool m_was_pending;
};

}
