#include "commands/task_runtime.h"

namespace hmi::commands {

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
                add_worker();
        } else if (needs_another_worker()) {
            add_worker();
        }
    }
    m_wake.notify_one();
}

// More tasks wait than idle workers can take, and the bound allows one more.
bool TaskRuntime::needs_another_worker() const
{
    return m_tasks.size() > m_idle_workers && m_workers.size() < m_most_workers;
}

// A new worker counts as idle from its start, so that tasks that come before
// it first waits do not start further workers.
void TaskRuntime::add_worker()
{
    ++m_idle_workers;
    m_workers.emplace_back([this] { work(); });
}

void TaskRuntime::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_stopping)
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        --m_idle_workers;
        lock.unlock();
        // The task goes before the lock is taken again: what it holds, such
        // as a page's pending call, may post its own last answer.
        task();
        task = nullptr;
        lock.lock();
        ++m_idle_workers;
    }
}

}
