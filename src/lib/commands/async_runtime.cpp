/*
 * Runs one worker thread that alternates between running queued tasks and driving HTTP transfers
 * through a curl multi handle. Other threads hand work in through spawn and start_transfer, which
 * queue it under the mutex and wake the worker's poll. The worker takes both queues, adds new
 * transfers to the multi handle, lets curl progress, finishes completed transfers and then waits
 * again. stop sets the stopping flag, wakes and joins the worker, then drops whatever is left.
 */
#include "commands/async_runtime.h"

#include <atomic>
#include <cassert>

namespace hmi::commands {

namespace {

// How long the loop sleeps at most when curl has no earlier time-out; a
// queued task or transfer wakes it at once.
constexpr int idle_poll_milliseconds = 1000;

// Lets stop_async_runtime tell whether the static runtime exists without creating it through
// async_runtime.
std::atomic<bool> program_runtime_started = false;

}

AsyncRuntime::AsyncRuntime()
{
    // Global curl setup comes before the multi handle is made and before the worker that uses it
    // starts.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    assert(m_multi && "curl could not make a multi handle");
    // Started last, so the worker only ever sees a ready multi handle.
    m_worker = std::thread([this] { run(); });
}

AsyncRuntime::~AsyncRuntime()
{
    // stop joins the worker first, so no thread is using the multi handle when it is cleaned up.
    stop();
    curl_multi_cleanup(m_multi);
    curl_global_cleanup();
}

void AsyncRuntime::stop()
{
    std::deque<std::function<void()>> queued_tasks;
    std::vector<std::unique_ptr<HttpTransfer>> queued_transfers;
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the lock so that spawn, start_transfer and take_queued_work all
        // see it. The queues are swapped out, so their contents are destroyed here, outside the
        // lock.
        m_stopping = true;
        queued_tasks.swap(m_queued_tasks);
        queued_transfers.swap(m_queued_transfers);
    }
    // Wakes curl_multi_poll so the worker sees the stop flag without waiting out the idle
    // time-out.
    curl_multi_wakeup(m_multi);
    if (m_worker.joinable())
        m_worker.join();
    // The worker has ended, so the running transfers are this thread's now.
    for (auto& [handle, transfer] : m_running)
        curl_multi_remove_handle(m_multi, handle);
    // The running transfers are destroyed without finished ever being called on them.
    m_running.clear();
}

void AsyncRuntime::spawn(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_queued_tasks.push_back(std::move(task));
    }
    // The wake-up comes after the lock is released, so the worker can take the task as soon as it
    // runs.
    curl_multi_wakeup(m_multi);
}

void AsyncRuntime::start_transfer(std::unique_ptr<HttpTransfer> transfer)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_queued_transfers.push_back(std::move(transfer));
    }
    curl_multi_wakeup(m_multi);
}

void AsyncRuntime::run()
{
    std::deque<std::function<void()>> tasks;
    std::vector<std::unique_ptr<HttpTransfer>> transfers;
    // Each round runs the tasks, registers new transfers, lets curl progress and completes
    // finished handles. It then sleeps until it is woken, curl's own time-out passes, or one
    // second has gone by.
    while (take_queued_work(tasks, transfers)) {
        // Tasks run without the lock held, so a task may call spawn or start_transfer itself; that
        // new work waits for the next round.
        for (auto& task : tasks)
            task();
        tasks.clear();
        add_to_multi(transfers);

        int still_running = 0;
        curl_multi_perform(m_multi, &still_running);
        finish_done_transfers();
        curl_multi_poll(m_multi, nullptr, 0, idle_poll_milliseconds, nullptr);
    }
}

// Moves the queued work into the worker's own lists; false once stopping.
bool AsyncRuntime::take_queued_work(
    std::deque<std::function<void()>>& tasks, std::vector<std::unique_ptr<HttpTransfer>>& transfers)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return false;
    tasks.swap(m_queued_tasks);
    // add_to_multi always leaves the worker's list empty, so after this it holds exactly the newly
    // queued transfers. The queue's emptied pointers are then cleared.
    std::ranges::move(m_queued_transfers, std::back_inserter(transfers));
    m_queued_transfers.clear();
    return true;
}

void AsyncRuntime::add_to_multi(std::vector<std::unique_ptr<HttpTransfer>>& transfers)
{
    for (auto& transfer : transfers) {
        CURL* handle = transfer->handle();
        // A handle that curl refuses is finished at once with CURLE_FAILED_INIT, then destroyed
        // without ever entering m_running.
        if (CURLMcode const code = curl_multi_add_handle(m_multi, handle); code != CURLM_OK) {
            transfer->finished(CURLE_FAILED_INIT);
            continue;
        }
        // Keyed by the easy handle, because that is what curl reports when a transfer is done.
        m_running.emplace(handle, std::move(transfer));
    }
    transfers.clear();
}

void AsyncRuntime::finish_done_transfers()
{
    int messages_left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &messages_left)) {
        // Messages of any kind other than done are skipped.
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* handle = message->easy_handle;
        CURLcode const result = message->data.result;
        curl_multi_remove_handle(m_multi, handle);
        // Taking the node out of m_running hands ownership of the transfer to node, which destroys
        // it after finished returns.
        auto node = m_running.extract(handle);
        assert(!node.empty() && "curl finished a handle the runtime does not know");
        node.mapped()->finished(result);
    }
}

AsyncRuntime& async_runtime()
{
    // A function-local static is created on the first call, and the flag is set only after it
    // exists.
    static AsyncRuntime runtime;
    program_runtime_started.store(true);
    return runtime;
}

void stop_async_runtime()
{
    // Checking the flag first means no runtime is ever created just to be stopped.
    if (program_runtime_started.load())
        async_runtime().stop();
}

void start_task_on_async_runtime(std::function<void()> task)
{
    async_runtime().spawn(std::move(task));
}

}
