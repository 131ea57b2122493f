#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace hmi::device_sink {

// One HTTP request as the device received it.
struct Request {
    std::string method;
    std::string target;
    // Name and value of each header line, in the order and spelling sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, compared without letter case; empty
    // when there is none.
    std::string header(std::string_view name) const;
};

// What the device does with a request it has read: send these bytes as they
// are, then close the connection, or hold it open without a word until the
// sink stops.
struct Reply {
    enum class After { Close, HoldOpen };
    std::string bytes;
    After after = After::Close;
};

// A status line with its reason, an empty body and any extra header lines
// (each ending in "\r\n").
Reply status_reply(int status, std::string_view reason, std::string_view extra_headers = {});
// Reads the request and never answers.
Reply silence();

using Handler = std::function<Reply(Request const&)>;

// A loopback HTTP device: listens on 127.0.0.1 (port 0 takes a free one),
// reads each request whole on a thread of its own, answers it with the
// handler's reply and closes the connection. Stopping closes every
// connection still open.
class DeviceSink {
public:
    explicit DeviceSink(Handler handler, std::uint16_t port = 0);
    ~DeviceSink();
    DeviceSink(DeviceSink const&) = delete;
    DeviceSink& operator=(DeviceSink const&) = delete;

    std::uint16_t port() const { return m_port; }

private:
    void accept_connections();
    void serve(int connection);
    void hold_until_stopped();

    Handler m_handler;
    int m_listener = -1;
    int m_wake_pipe[2] = { -1, -1 };
    std::uint16_t m_port = 0;

    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::set<int> m_open_connections;
    std::list<std::thread> m_connection_threads;
    std::thread m_acceptor;
};

}
