#pragma once

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace hmi::commands {

// One HTTP exchange driven by a transfer loop. The loop owns it from start
// until finished has been called on the loop's thread, then drops it.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;

    // The easy handle, fully set up before the transfer is started.
    virtual CURL* handle() = 0;
    // Called once on the loop's thread when curl is done with the handle.
    virtual void finished(CURLcode result) = 0;
};

// Hands a transfer to the loop that drives it; the deploy commands are given
// one. The program passes its loop's start (see command_runners.h); a test
// may set more on the handle first, such as where the connection goes.
using TransferStarter = std::function<void(std::unique_ptr<HttpTransfer>)>;

// One thread that drives every started transfer in one curl multi loop, so
// that any number of exchanges run at once without holding up the thread
// that started them. The thread starts with the first transfer. Owned by
// whoever runs the program (the shell, hmi-invoke, a test), which stops it
// when it ends; transfers still running then are dropped unfinished.
class HttpTransferLoop {
public:
    HttpTransferLoop();
    ~HttpTransferLoop();
    HttpTransferLoop(HttpTransferLoop const&) = delete;
    HttpTransferLoop& operator=(HttpTransferLoop const&) = delete;

    // May be called from any thread, the loop's own included. Once the loop
    // is stopping, the transfer is dropped unstarted.
    void start(std::unique_ptr<HttpTransfer> transfer);

    // Refuses further transfers, ends the loop's thread and drops the running
    // and queued transfers without finishing them, so their calls go
    // unanswered. Called from any thread but the loop's own.
    void stop();

private:
    void run();
    bool take_queued_transfers(std::vector<std::unique_ptr<HttpTransfer>>& transfers);
    void add_to_multi(std::vector<std::unique_ptr<HttpTransfer>>& transfers);
    void finish_done_transfers();

    CURLM* m_multi = nullptr;
    // Touched by the loop's thread only, and by stop() once it has ended.
    std::unordered_map<CURL*, std::unique_ptr<HttpTransfer>> m_running;

    std::mutex m_mutex;
    std::vector<std::unique_ptr<HttpTransfer>> m_queued;
    bool m_stopping = false;
    std::thread m_thread;
};

}
