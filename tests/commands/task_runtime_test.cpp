#include "commands/task_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>

namespace {

using namespace std::chrono_literals;
using hmi::commands::TaskRuntime;

// What the shell's shut-down relies on: stop() returns only once the running
// task has ended, that task was told to give up instead of being waited out,
// and nothing queued or started later runs afterwards.
TEST(TaskRuntime, StopEndsTheRunningTaskThroughItsTokenAndRunsNothingElse)
{
    // One worker at most, so the second task stays queued behind the first
    // rather than getting a worker of its own before stop is called.
    TaskRuntime runtime(1, 1);
    std::promise<void> running;
    std::atomic<bool> running_task_ended = false;
    runtime.start([&, token = runtime.stop_token()] {
        running.set_value();
        std::mutex mutex;
        std::condition_variable_any never_notified;
        std::unique_lock lock(mutex);
        // Stands for a network wait far longer than the test.
        never_notified.wait_for(lock, token, 60s, [] { return false; });
        running_task_ended = true;
    });
    ASSERT_EQ(running.get_future().wait_for(10s), std::future_status::ready);

    std::atomic<bool> later_task_ran = false;
    auto held_by_queued_task = std::make_shared<int>(0);
    std::weak_ptr<int> const watch = held_by_queued_task;
    runtime.start([&, held = std::move(held_by_queued_task)] { later_task_ran = true; });

    auto const before = std::chrono::steady_clock::now();
    runtime.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s) << "stop waited the task out instead of stopping it";
    EXPECT_TRUE(running_task_ended);
    EXPECT_TRUE(watch.expired()) << "the queued task was kept instead of dropped";

    runtime.start([&] { later_task_ran = true; });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(later_task_ran);
}

// Tasks that wait long (a save on a pipe nobody reads, an update check on a
// server that does not answer) must not hold up the tasks that come after
// them, however many of them there are, up to the runtime's bound.
TEST(TaskRuntime, ATaskThatFindsEveryWorkerWaitingGetsAWorkerOfItsOwn)
{
    TaskRuntime runtime(2, 8);
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool released = false;
    for (int index = 0; index < 5; ++index) {
        runtime.start([&] {
            std::unique_lock lock(mutex);
            ++waiting;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        });
    }
    std::promise<void> quick_task_ran;
    runtime.start([&] { quick_task_ran.set_value(); });

    EXPECT_EQ(quick_task_ran.get_future().wait_for(10s), std::future_status::ready)
        << "a task waited behind the waiting ones";
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, 10s, [&] { return waiting == 5; }))
            << "only " << waiting << " of 5 waiting tasks started";
        released = true;
    }
    changed.notify_all();
    runtime.stop();
}

}
