#include "shell/task_runtime.h"

namespace hmi::shell {

TaskRuntime::~TaskRuntime()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& worker : m_workers)
        worker.join();
}

void TaskRuntime::start(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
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
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

}
