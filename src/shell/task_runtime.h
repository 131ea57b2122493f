#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hmi::shell {

// The asynchronous runtime: a few worker threads, started when the first
// task arrives, that run tasks in the order they came. The deploy commands
// and the updater's network work run here, never on the main thread.
class TaskRuntime {
public:
    explicit TaskRuntime(std::size_t worker_count = 4) : m_worker_count(worker_count) { }
    ~TaskRuntime();
    TaskRuntime(TaskRuntime const&) = delete;
    TaskRuntime& operator=(TaskRuntime const&) = delete;

    void start(std::function<void()> task);

private:
    void work();

    std::size_t m_worker_count;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_workers;
    bool m_stopping = false;
};

}
