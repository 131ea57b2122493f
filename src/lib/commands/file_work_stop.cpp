#include "commands/file_work_stop.h"

#include "commands/os_error.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace hmi::commands {

namespace {

// How often a wait looks at the flag of a signal that has no descriptor.
constexpr int flag_check_milliseconds = 100;

thread_local StopSignal const* watched_signal = nullptr;

bool is_requested(StopSignal const* signal)
{
    return signal && signal->requested();
}

}

StopSignal::StopSignal()
    : m_descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

StopSignal::~StopSignal()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

void StopSignal::request()
{
    if (m_requested.exchange(true) || m_descriptor < 0)
        return;
    std::uint64_t const one = 1;
    while (write(m_descriptor, &one, sizeof one) < 0 && errno == EINTR) { }
}

WatchingStopSignal::WatchingStopSignal(StopSignal const& signal)
    : m_previous(watched_signal)
{
    watched_signal = &signal;
}

WatchingStopSignal::~WatchingStopSignal()
{
    watched_signal = m_previous;
}

std::expected<void, std::string> wait_until_writable(int descriptor)
{
    StopSignal const* const signal = watched_signal;
    int const stop_descriptor = signal ? signal->descriptor() : -1;
    // poll() leaves out an entry whose descriptor is negative.
    pollfd waits[] = { { descriptor, POLLOUT, 0 }, { stop_descriptor, POLLIN, 0 } };
    int const timeout = signal && stop_descriptor < 0 ? flag_check_milliseconds : -1;
    while (!is_requested(signal)) {
        int const ready = poll(waits, 2, timeout);
        if (ready < 0 && errno != EINTR)
            return os_failure(errno);
        // Room for bytes that comes with the stop still ends in the stop.
        if (ready > 0 && waits[0].revents != 0 && !is_requested(signal))
            return {};
    }
    return std::unexpected(file_work_stopped_text);
}

std::expected<void, std::string> pause_unless_stopped(int milliseconds)
{
    StopSignal const* const signal = watched_signal;
    if (is_requested(signal))
        return std::unexpected(file_work_stopped_text);
    pollfd stop[] = { { signal ? signal->descriptor() : -1, POLLIN, 0 } };
    // An interrupted wait ends early, which only means an earlier look.
    (void)poll(stop, 1, milliseconds);
    if (is_requested(signal))
        return std::unexpected(file_work_stopped_text);
    return {};
}

}
