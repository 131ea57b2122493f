#pragma once

#include <atomic>
#include <expected>
#include <string>

namespace hmi::commands {

// The answer of a file command that the program's end cut short, or that
// had not begun by then.
inline constexpr char file_work_stopped_text[] = "stopped because the program is ending";

// Tells the file work on the workers to give up, once, from any thread.
// Only a write into a pipe or a device (for a reader that never reads) can
// last without end, and the wait for another program's lock on a file for
// seconds, so that is where it is watched: such a wait polls the signal's
// descriptor, and a worker stuck in it no longer keeps the program from
// ending.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(StopSignal const&) = delete;
    StopSignal& operator=(StopSignal const&) = delete;

    void request();
    bool requested() const { return m_requested.load(); }
    // Readable once requested; -1 when the system gave no descriptor, and the
    // waits then look at the flag a few times a second instead.
    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
    std::atomic<bool> m_requested = false;
};

// While one lives, the file work on this thread watches `signal`; the save
// code reaches it through the thread instead of through every call between.
// Outside of one, a wait ends only when the file takes bytes or fails.
class WatchingStopSignal {
public:
    explicit WatchingStopSignal(StopSignal const& signal);
    ~WatchingStopSignal();
    WatchingStopSignal(WatchingStopSignal const&) = delete;
    WatchingStopSignal& operator=(WatchingStopSignal const&) = delete;

private:
    StopSignal const* m_previous;
};

// Waits until `descriptor` (written without waiting) may take more bytes,
// or gives file_work_stopped_text once the stop this thread watches is
// requested. An error or a gone reader also ends the wait: the next write
// tells which.
std::expected<void, std::string> wait_until_writable(int descriptor);

// Waits `milliseconds`, for a wait that no descriptor ends (another
// program's lock), or gives file_work_stopped_text as soon as the stop this
// thread watches is requested, whether before or during the wait.
std::expected<void, std::string> pause_unless_stopped(int milliseconds);

}
