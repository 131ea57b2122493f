#include "commands/http_transfer_loop.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace hmi::commands {

namespace {

// How long the loop sleeps at most when curl has no earlier time-out; a
// started transfer wakes it at once.
constexpr int idle_poll_milliseconds = 1000;

}

HttpTransferLoop::HttpTransferLoop()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    assert(m_multi && "curl could not make a multi handle");
}

HttpTransferLoop::~HttpTransferLoop()
{
    stop();
    curl_multi_cleanup(m_multi);
    curl_global_cleanup();
}

void HttpTransferLoop::stop()
{
    std::vector<std::unique_ptr<HttpTransfer>> queued;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        queued.swap(m_queued);
    }
    curl_multi_wakeup(m_multi);
    // No thread starts once the loop is stopping, so m_thread stays as it is.
    if (m_thread.joinable())
        m_thread.join();
    // The thread has ended, so the running transfers are this thread's now.
    for (auto& [handle, transfer] : m_running)
        curl_multi_remove_handle(m_multi, handle);
    m_running.clear();
}

void HttpTransferLoop::start(std::unique_ptr<HttpTransfer> transfer)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_queued.push_back(std::move(transfer));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    curl_multi_wakeup(m_multi);
}

void HttpTransferLoop::run()
{
    std::vector<std::unique_ptr<HttpTransfer>> transfers;
    while (take_queued_transfers(transfers)) {
        add_to_multi(transfers);
        int still_running = 0;
        curl_multi_perform(m_multi, &still_running);
        finish_done_transfers();
        curl_multi_poll(m_multi, nullptr, 0, idle_poll_milliseconds, nullptr);
    }
}

// Moves the queued transfers into the loop's own list; false once stopping.
bool HttpTransferLoop::take_queued_transfers(std::vector<std::unique_ptr<HttpTransfer>>& transfers)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return false;
    std::ranges::move(m_queued, std::back_inserter(transfers));
    m_queued.clear();
    return true;
}

void HttpTransferLoop::add_to_multi(std::vector<std::unique_ptr<HttpTransfer>>& transfers)
{
    for (auto& transfer : transfers) {
        CURL* handle = transfer->handle();
        if (CURLMcode const code = curl_multi_add_handle(m_multi, handle); code != CURLM_OK) {
            transfer->finished(CURLE_FAILED_INIT);
            continue;
        }
        m_running.emplace(handle, std::move(transfer));
    }
    transfers.clear();
}

void HttpTransferLoop::finish_done_transfers()
{
    int messages_left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &messages_left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* handle = message->easy_handle;
        CURLcode const result = message->data.result;
        curl_multi_remove_handle(m_multi, handle);
        auto node = m_running.extract(handle);
        assert(!node.empty() && "curl finished a handle the loop does not know");
        node.mapped()->finished(result);
    }
}

}
