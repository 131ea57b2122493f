/*
 * Makes writes by this thread fail with EPIPE while a guard lives: the constructor notes whether a
 * SIGPIPE was already pending and then blocks it. The destructor takes out one the guarded writes
 * raised and restores the saved mask.
 */
#include "commands/broken_pipe_guard.h"

#include <cerrno>
#include <pthread.h>
#include <time.h>

namespace hmi::commands {

namespace {

sigset_t just_sigpipe()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool sigpipe_is_pending()
{
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}

// The pending check runs before the block, so it sees only what came earlier.
BrokenPipeGuard::BrokenPipeGuard()
    : m_was_pending(sigpipe_is_pending())
{
    sigset_t const blocked = just_sigpipe();
    pthread_sigmask(SIG_BLOCK, &blocked, &m_previous_mask);
}

// A SIGPIPE that was pending before belongs to someone else and stays.
BrokenPipeGuard::~BrokenPipeGuard()
{
    if (!m_was_pending && sigpipe_is_pending()) {
        sigset_t const blocked = just_sigpipe();
        timespec const no_wait {};
        // A zero timespec makes this a poll; it repeats only on EINTR.
        while (sigtimedwait(&blocked, nullptr, &no_wait) < 0 && errno == EINTR) { }
    }
    pthread_sigmask(SIG_SETMASK, &m_previous_mask, nullptr);
}

}
