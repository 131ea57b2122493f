#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace hmi::commands {

// The task runtime: a few worker threads, started when the first task
// arrives, that run tasks in the order they came. The bodies of the task and
// file commands run here, never on the thread that dispatched them, and the
// shell runs its plug-ins' network work here too. Owned by whoever runs the
// program (the shell, hmi-invoke, a test). A task may wait long (a save on a
// pipe nobody reads or on another program's lock, an update check on a
// silent server), so a task that finds every worker busy gets one more, up to
// a bound: a few such waits never hold up the saves, loads and deploys that
// come after them.
class TaskRuntime {
public:
    explicit TaskRuntime(std::size_t worker_count = 4, std::size_t most_workers = 64)
        : m_worker_count(worker_count)
        , m_most_workers(most_workers)
    {
    }
    ~TaskRuntime();
    TaskRuntime(TaskRuntime const&) = delete;
    TaskRuntime& operator=(TaskRuntime const&) = delete;

    // A task that arrives once the runtime is stopping is dropped unrun.
    void start(std::function<void()> task);

    // Requested when the runtime stops: a task that waits on the network
    // watches it and gives up, so stopping does not wait for a time-out, and
    // a save waiting on a pipe that nobody reads gives up, so stopping does
    // not wait for ever.
    std::stop_token stop_token() const { return m_stop.get_token(); }

    // Refuses further tasks, drops the queued ones, asks the running ones
    // to give up and waits for them to end. Called by the owner once no more
    // calls come and before anything the tasks use is destroyed.
    void stop();

private:
    void work();
    std::deque<std::function<void()>> refuse_new_tasks();

    bool needs_another_worker() const;
    void add_worker();

    std::size_t m_worker_count;
    std::size_t m_most_workers;
    // Workers waiting for a task; guarded by m_mutex.
    std::size_t m_idle_workers = 0;
    std::stop_source m_stop;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_workers;
    bool m_stopping = false;
};

}
