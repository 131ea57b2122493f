#pragma once

// Drives the deploy commands through a dispatcher wired as the shell's is,
// and gives tests a loopback device that records what it receives.

#include "commands/dispatcher.h"
#include "device_sink.h"
#include "json/reader.h"
#include "json/writer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace hmi::deploy_test {

using namespace std::chrono_literals;
using commands::Answer;
using device_sink::Reply;
using device_sink::Request;

// Longer than any deploy may take: the time-out is 10 s.
constexpr auto answer_wait_limit = 30s;

// The devices of these tests are reached directly, whatever proxy the
// machine running them has configured.
inline bool const proxies_cleared = [] {
    for (char const* name : { "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY" })
        ::unsetenv(name);
    return true;
}();

// A test that makes calls: the calls run on a task runtime and a transfer
// loop of the test's own, wired as the shell wires its own, and both are
// stopped when the test ends.
class DeployCalls : public ::testing::Test {
protected:
    // Dispatches one call and gives its answer when it comes.
    std::future<Answer> dispatch(std::string const& name, std::string const& arguments_json)
    {
        auto arguments = json::parse(arguments_json);
        EXPECT_TRUE(arguments.has_value()) << arguments_json;
        auto settled = std::make_shared<std::promise<Answer>>();
        auto answer = settled->get_future();
        commands::CommandCall call {
            name,
            arguments.value_or(json::Value()),
            commands::Responder([settled](Answer value) { settled->set_value(std::move(value)); }),
        };
        EXPECT_EQ(m_dispatcher.dispatch(std::move(call)), commands::Dispatched::Taken);
        return answer;
    }

    std::string deploy(std::string const& name, std::string const& arguments_json);

private:
    // The loop outlives the tasks, which may hand it a transfer until they end.
    commands::HttpTransferLoop m_transfers;
    commands::TaskRuntime m_tasks;
    commands::Dispatcher m_dispatcher { commands::program_runners(m_tasks, m_transfers) };
};

// Answers as one line of text, so that a failing comparison shows both.
inline std::string outcome(Answer const& answer)
{
    return answer ? "resolve " + json::write_compact(*answer) : "reject " + answer.error();
}

inline std::string wait_for(std::future<Answer>& answer)
{
    if (answer.wait_for(answer_wait_limit) != std::future_status::ready)
        return "no answer within the wait limit";
    return outcome(answer.get());
}

inline std::string DeployCalls::deploy(std::string const& name, std::string const& arguments_json)
{
    auto answer = dispatch(name, arguments_json);
    return wait_for(answer);
}

inline std::string resolved(std::string_view text)
{
    return outcome(json::Value(std::string(text)));
}

inline std::string rejected(std::string_view text)
{
    return outcome(std::unexpected(std::string(text)));
}

// A loopback device answering every request with the handler's reply and
// keeping a copy of each request.
class RecordingDevice {
public:
    explicit RecordingDevice(device_sink::Handler handler)
        : m_handler(std::move(handler))
        , m_sink([this](Request const& request) { return record(request); })
    {
    }
    explicit RecordingDevice(Reply reply)
        : RecordingDevice([reply](Request const&) { return reply; })
    {
    }

    std::uint16_t port() const { return m_sink.port(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(port()); }

    std::vector<Request> received()
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    Reply record(Request const& request)
    {
        {
            std::lock_guard lock(m_mutex);
            m_received.push_back(request);
        }
        return m_handler(request);
    }

    device_sink::Handler m_handler;
    std::mutex m_mutex;
    std::vector<Request> m_received;
    device_sink::DeviceSink m_sink;
};

// A loopback port with nothing listening: bound, so no one else takes it,
// but never put to listen.
class ClosedPort {
public:
    ClosedPort()
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(m_socket); }
    ClosedPort(ClosedPort const&) = delete;
    ClosedPort& operator=(ClosedPort const&) = delete;
    std::uint16_t port() const { return m_port; }

private:
    int m_socket;
    std::uint16_t m_port = 0;
};

}
