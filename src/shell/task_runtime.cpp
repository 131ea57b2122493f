/*
 * Runs queued tasks on a fixed pool of worker threads that the first start creates. start queues a
 * task under the mutex and wakes one worker; each worker takes tasks from the front and runs them
 * outside the lock. stop marks the runtime as stopping, takes out the queued tasks, wakes every
 * worker and joins them, so a task that is already running finishes first.
 */
#include "shell/task_runtime.h"

namespace hmi::shell {

TaskRuntime::~TaskRuntime()
{
    stop();
}

void TaskRuntime::stop()
{
    // The dropped tasks are destroyed here, outside the lock: what they hold,
    // such as a page's pending call, may post its own last answer.
    auto const dropped = refuse_new_tasks();
    m_stop.request_stop();
    m_wake.notify_all();
    for (auto& worker : m_workers) {
        if (worker.joinable())
            worker.join();
    }
}

std::deque<std::function<void()>> TaskRuntime::refuse_new_tasks()
{
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    return std::exchange(m_tasks, {});
}

void TaskRuntime::start(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_tasks.push_back(std::move(task));
        if (m_workers.empty()) {
            for (std::size_t index = 0; index < m_worker_count; ++index)
                m_workers.emplace_back([this] { work(); });
        }
    }
    m_wake.notify_one();
}

void TaskRuntime::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            // A stopping worker exits at once, because stop has already taken any remaining tasks
            // from the queue.
            if (m_stopping)
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

}
