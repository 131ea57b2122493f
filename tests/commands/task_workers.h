#pragma once

#include "commands/call.h"
#include "commands/task_starter.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hmi::testing {

// Worker threads for the dispatcher's tasks, as the shell runs them: a few
// threads that take the tasks in the order they came, so that tasks started
// one after the other may end in any order. Held ones take no task until
// let_go(), so that a test sees what a dispatch did by itself. The tasks
// still queued when they go are dropped unrun, as a stopping runtime drops
// them.
class TaskWorkers {
public:
    enum class Start { Held, Running };

    TaskWorkers(std::size_t count, Start start)
        : m_held(start == Start::Held)
    {
        for (std::size_t index = 0; index < count; ++index)
            m_threads.emplace_back([this] { work(); });
    }
    ~TaskWorkers()
    {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
            dropped.swap(m_tasks);
        }
        m_wake.notify_all();
        for (auto& thread : m_threads)
            thread.join();
    }

    commands::TaskStarter starter()
    {
        return [this](std::function<void()> task) {
            {
                std::lock_guard lock(m_mutex);
                if (m_ending)
                    return;
                m_tasks.push_back(std::move(task));
            }
            m_wake.notify_one();
        };
    }

    void let_go()
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_wake.notify_all();
    }

private:
    void work()
    {
        while (true) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_ending || (!m_held && !m_tasks.empty()); });
                if (m_ending)
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_held;
    bool m_ending = false;
    std::vector<std::thread> m_threads;
};

// The answers of calls made on any thread, each under the name a test gave
// its call.
class Answers {
public:
    commands::Responder responder(std::string name)
    {
        return commands::Responder([this, name = std::move(name)](commands::Answer answer) {
            {
                std::lock_guard lock(m_mutex);
                m_answers.emplace(name, std::move(answer));
            }
            m_settled.notify_all();
        });
    }

    std::optional<commands::Answer> now(std::string const& name)
    {
        std::lock_guard lock(m_mutex);
        auto const found = m_answers.find(name);
        return found == m_answers.end() ? std::nullopt : std::optional(found->second);
    }

    // The answer once it has come; "<no answer>" as an error when it has not
    // come within the limit.
    commands::Answer wait_for(std::string const& name, std::chrono::seconds limit = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_mutex);
        if (!m_settled.wait_for(lock, limit, [&] { return m_answers.contains(name); }))
            return std::unexpected(std::string("<no answer>"));
        return m_answers.at(name);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_settled;
    std::map<std::string, commands::Answer> m_answers;
};

}
