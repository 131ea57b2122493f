#pragma once

#include <curl/curl.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace hmi::commands {

// One HTTP exchange driven by the runtime's curl multi loop. The runtime owns
// it from start_transfer until finished has been called on the worker, then
// drops it.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;

    // The easy handle, fully set up before the transfer is started.
    virtual CURL* handle() = 0;
    // Called once on the worker when curl is done with the handle.
    virtual void finished(CURLcode result) = 0;
};

// The asynchronous runtime of the task commands: one worker thread that runs
// queued tasks and drives every started transfer in one curl multi loop, so
// any number of exchanges run at once without blocking the caller's thread.
// Transfers still running when the runtime stops are dropped unfinished.
class AsyncRuntime {
public:
    AsyncRuntime();
    ~AsyncRuntime();
    AsyncRuntime(AsyncRuntime const&) = delete;
    AsyncRuntime& operator=(AsyncRuntime const&) = delete;

    // Both may be called from any thread, the worker included. Once the
    // runtime is stopping, the task or transfer is dropped unrun.
    void spawn(std::function<void()> task);
    void start_transfer(std::unique_ptr<HttpTransfer> transfer);

    // Refuses further work, ends the worker and drops the queued tasks and
    // the running and queued transfers without finishing them, so their
    // calls go unanswered. Called from any thread but the worker.
    void stop();

private:
    void run();
    bool take_queued_work(std::deque<std::function<void()>>& tasks, std::vector<std::unique_ptr<HttpTransfer>>& transfers);
    void add_to_multi(std::vector<std::unique_ptr<HttpTransfer>>& transfers);
    void finish_done_transfers();

    CURLM* m_multi = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<HttpTransfer>> m_running;

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queued_tasks;
    std::vector<std::unique_ptr<HttpTransfer>> m_queued_transfers;
    bool m_stopping = false;

    std::thread m_worker;
};

// The program's one runtime, started by the first call and stopped when the
// program ends.
AsyncRuntime& async_runtime();

// Stops the program's runtime if it was ever started: the shell does so when
// its window has closed, so that no deploy waits out its time-out.
void stop_async_runtime();

// The TaskStarter the shell and hmi-invoke hand to the dispatcher.
void start_task_on_async_runtime(std::function<void()> task);

}
