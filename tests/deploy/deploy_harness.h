#pragma once

// Drives the deploy commands through a dispatcher wired as the shell's is,
// and gives tests a loopback device that records what it receives.

#include "commands/deploy_transfer.h"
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
#include <set>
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

class RecordingDevice;

// A test that makes calls: the calls run on a task runtime and a transfer
// loop of the test's own, wired as the shell wires its own, and both are
// stopped when the test ends. Only the connections of diverted addresses
// go elsewhere.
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

    // Brings the connections to a made-up device address onto the test's
    // loopback device for the rest of the test, so that nothing ever
    // connects to the address itself. The URL, and so the Host header and
    // every answer text, stay as the address gives them; only the
    // connection goes to the loopback port. Called before the deploys it
    // concerns, once for each address.
    void divert(std::string_view host, std::uint16_t port, RecordingDevice const& device);

private:
    // The program's runners, with each transfer's handle told where the
    // diverted addresses' connections go before it starts.
    commands::CommandRunners diverting_runners()
    {
        auto runners = commands::program_runners(m_tasks, m_transfers);
        runners.start_transfer
            = [this, start = std::move(runners.start_transfer)](std::unique_ptr<commands::HttpTransfer> transfer) {
            curl_easy_setopt(transfer->handle(), CURLOPT_CONNECT_TO, m_diversions.get());
            start(std::move(transfer));
        };
        return runners;
    }

    // In CURLOPT_CONNECT_TO form; the handles of running transfers point
    // into it, so it outlives the loop.
    commands::CurlList m_diversions;
    std::set<std::string> m_diverted_addresses;
    // The loop outlives the tasks, which may hand it a transfer until they end.
    commands::HttpTransferLoop m_transfers;
    commands::TaskRuntime m_tasks;
    commands::Dispatcher m_dispatcher { diverting_runners() };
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
        if (m_socket < 0) {
            ADD_FAILURE() << "no socket for a closed port";
            return;
        }
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
            << "no loopback port to leave closed";
        socklen_t size = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~ClosedPort()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    ClosedPort(ClosedPort const&) = delete;
    ClosedPort& operator=(ClosedPort const&) = delete;
    std::uint16_t port() const { return m_port; }

private:
    int m_socket;
    std::uint16_t m_port = 0;
};

inline void DeployCalls::divert(std::string_view host, std::uint16_t port, RecordingDevice const& device)
{
    std::string const address = std::string(host) + ":" + std::to_string(port);
    // curl takes the first entry for an address, so a second would go unused.
    ASSERT_TRUE(m_diverted_addresses.insert(address).second) << address << " is diverted already";
    std::string const entry = address + ":127.0.0.1:" + std::to_string(device.port());
    curl_slist* const list = curl_slist_append(m_diversions.get(), entry.c_str());
    ASSERT_TRUE(list) << "curl could not take the diversion " << entry;
    if (!m_diversions)
        m_diversions.reset(list);
}

}
