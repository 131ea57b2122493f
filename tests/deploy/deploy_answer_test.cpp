// How a deploy answers: statuses, a silent device, redirects, a refused
// connection, and many deploys at once.

#include "deploy_harness.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace hmi::deploy_test {
namespace {

using device_sink::silence;
using device_sink::status_reply;

using DeployAnswer = DeployCalls;

// The RPi5 deploy takes the host and the port as separate fields, so only the device's port is
// passed, beside a fixed loopback host.
std::string rpi5_arguments(RecordingDevice const& device)
{
    return R"({"ip":"127.0.0.1","port":)" + std::to_string(device.port()) + R"(,"html":"<p>page</p>"})";
}

// The ESP32 deploy takes a single ip field, so the device's whole address, port included, goes
// into it as a quoted JSON string.
std::string esp32_arguments(RecordingDevice const& device)
{
    return R"({"ip":)" + json::quoted(device.address()) + R"(,"html":"<p>page</p>"})";
}

// The URL that the deploy's error texts name: the device's address plus the deploy path, or plus
// the last redirect target when a path is given.
std::string deploy_url(RecordingDevice const& device, std::string_view path = "/api/deploy")
{
    return "http://" + device.address() + std::string(path);
}

TEST_F(DeployAnswer, AnyTwoHundredIsSuccessAndEveryOtherFinalStatusFails)
{
    // A case without a failure text must resolve; with one, both the RPi5 and the ESP32 deploy
    // must reject with exactly that text.
    struct Case {
        int status;
        std::string_view reason_sent;
        std::string extra_headers;
        std::optional<std::string> failure;
    };
    Case const cases[] = {
        { 200, "OK", "", std::nullopt },
        { 204, "No Content", "", std::nullopt },
        { 299, "Whatever", "", std::nullopt },
        // The reason is the standard phrase for the code, not the device's.
        { 404, "Nope", "", "Deploy failed: HTTP 404 Not Found" },
        { 500, "Internal Server Error", "", "Deploy failed: HTTP 500 Internal Server Error" },
        { 599, "Custom", "", "Deploy failed: HTTP 599 <unknown status code>" },
        // A redirect without a target is an answer like any other.
        { 302, "Found", "", "Deploy failed: HTTP 302 Found" },
        { 300, "Multiple Choices", "Location: /elsewhere\r\n", "Deploy failed: HTTP 300 Multiple Choices" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.status);
        // Each case gets a fresh device, so the two requests counted below are this case's two
        // deploys and no others.
        RecordingDevice device(status_reply(c.status, c.reason_sent, c.extra_headers));
        std::string const rpi5 = deploy("deploy_to_rpi5", rpi5_arguments(device));
        std::string const esp32 = deploy("deploy_to_esp32", esp32_arguments(device));
        if (c.failure) {
            EXPECT_EQ(rpi5, rejected(*c.failure));
            EXPECT_EQ(esp32, rejected(*c.failure));
        } else {
            EXPECT_EQ(rpi5, resolved("Deployed to RPi5 successfully"));
            EXPECT_EQ(esp32, resolved("Deployed successfully"));
        }
        EXPECT_EQ(device.received().size(), 2u);
    }
}

// The device starts a body far larger than it sends and then goes quiet: a
// client that read the body would wait for the time-out instead.
TEST_F(DeployAnswer, SuccessComesAsSoonAsTheStatusHasArrivedWithoutReadingTheBody)
{
    // Content-Length promises a gibibyte but only a mebibyte follows, and HoldOpen keeps the
    // connection open afterwards, so reading the body could only end at the time-out.
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1073741824\r\n\r\n";
    reply += std::string(1 << 20, 'b');
    RecordingDevice device(Reply { reply, Reply::After::HoldOpen });

    auto const started = std::chrono::steady_clock::now();
    std::string const answer = deploy("deploy_to_rpi5", rpi5_arguments(device));

    EXPECT_EQ(answer, resolved("Deployed to RPi5 successfully"));
    // Nine seconds stays under the ten-second time-out that a body read would have run into.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 9s);
}

TEST_F(DeployAnswer, ADeviceThatNeverAnswersGivesTheSendErrorAfterTenSeconds)
{
    RecordingDevice device(silence());

    auto const started = std::chrono::steady_clock::now();
    std::string const answer = deploy("deploy_to_rpi5", rpi5_arguments(device));
    auto const waited = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(answer, rejected("error sending request for url (" + deploy_url(device) + ")"));
    // The 9.9-second lower bound shows the answer came from the time-out rather than from an early
    // failure; the 15-second upper bound leaves slack above it.
    EXPECT_GE(waited, 9900ms);
    EXPECT_LT(waited, 15s);
    EXPECT_EQ(device.received().size(), 1u);
}

// The device sends each request one hop further: /hop/1, /hop/2, ...
Reply next_hop(Request const& request)
{
    std::string_view target = request.target;
    // A target such as /hop/4 gives hop 5; any other target, including the first /api/deploy,
    // gives hop 1.
    int const hop = target.starts_with("/hop/") ? std::stoi(std::string(target.substr(5))) + 1 : 1;
    return status_reply(307, "Temporary Redirect", "Location: /hop/" + std::to_string(hop) + "\r\n");
}

TEST_F(DeployAnswer, TenRedirectsAreFollowedAndTheEleventhIsAnError)
{
    RecordingDevice endless(next_hop);
    // After /api/deploy and the hops /hop/1 to /hop/10 the client stops following, so the error
    // names /hop/10 and the device has seen eleven requests.
    EXPECT_EQ(deploy("deploy_to_esp32", esp32_arguments(endless)),
        rejected("error following redirect for url (" + deploy_url(endless, "/hop/10") + ")"));
    EXPECT_EQ(endless.received().size(), 11u);

    RecordingDevice ten_hops([](Request const& request) {
        // This device answers the tenth hop with 201, so the same eleven requests end in success
        // instead of the redirect error.
        return request.target == "/hop/10" ? status_reply(201, "Created") : next_hop(request);
    });
    EXPECT_EQ(deploy("deploy_to_esp32", esp32_arguments(ten_hops)), resolved("Deployed successfully"));
    auto const received = ten_hops.received();
    ASSERT_EQ(received.size(), 11u);
    // A 307 redirect keeps the method and the body, so the last hop still receives a POST carrying
    // the page.
    EXPECT_EQ(received.back().method, "POST");
    EXPECT_EQ(received.back().body, "<p>page</p>");
}

TEST_F(DeployAnswer, ARefusedOrDroppedConnectionGivesTheSendErrorNamingTheUrl)
{
    ClosedPort const closed;
    std::string const port = std::to_string(closed.port());
    // Both forms go to a port taken from ClosedPort; the ESP32 form carries that port inside its
    // ip field, yet both name the same full URL in the error.
    EXPECT_EQ(deploy("deploy_to_rpi5", R"({"ip":"127.0.0.1","port":)" + port + R"(,"html":"x"})"),
        rejected("error sending request for url (http://127.0.0.1:" + port + "/api/deploy)"));
    EXPECT_EQ(deploy("deploy_to_esp32", R"({"ip":"127.0.0.1:)" + port + R"(","html":"x"})"),
        rejected("error sending request for url (http://127.0.0.1:" + port + "/api/deploy)"));

    // Reads the whole request, then hangs up without a word.
    RecordingDevice hangs_up(Reply {});
    // The device takes the request and closes without a reply, which gives the same send error
    // after exactly one request.
    EXPECT_EQ(deploy("deploy_to_esp32", esp32_arguments(hangs_up)),
        rejected("error sending request for url (" + deploy_url(hangs_up) + ")"));
    EXPECT_EQ(hangs_up.received().size(), 1u);
}

// Holds every request until all of them have arrived, so the deploys are
// answered only if they are all in flight together; one that waited for
// another would meet the 503 of a device that gave up.
class Gathering {
public:
    explicit Gathering(std::size_t expected)
        : m_expected(expected)
    {
    }

    // Each arrival counts itself and wakes the ones already waiting; wait_for releases the lock,
    // so the others can arrive. A request still short of m_expected arrivals after five seconds
    // gets 503 instead of 204.
    Reply admit(Request const&)
    {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_all_arrived.notify_all();
        if (!m_all_arrived.wait_for(lock, 5s, [this] { return m_arrived >= m_expected; }))
            return status_reply(503, "Service Unavailable");
        return status_reply(204, "No Content");
    }

private:
    std::size_t const m_expected;
    std::size_t m_arrived = 0;
    std::mutex m_mutex;
    std::condition_variable m_all_arrived;
};

TEST_F(DeployAnswer, TwentyDeploysAtOnceAreAllAnsweredWhileTheCallerKeepsRunning)
{
    constexpr std::size_t deploy_count = 20;
    Gathering gathering(deploy_count);
    RecordingDevice device([&gathering](Request const& request) { return gathering.admit(request); });

    // Each dispatch gives back a future instead of an answer, so all twenty requests can be in
    // flight before any answer is waited on.
    std::vector<std::future<Answer>> answers;
    for (std::size_t index = 0; index < deploy_count; ++index)
        answers.push_back(dispatch("deploy_to_rpi5", rpi5_arguments(device)));

    // The caller's own loop goes on turning while the deploys are out.
    auto const all_ready = [&answers] {
        return std::ranges::all_of(answers,
            [](auto& answer) { return answer.wait_for(0s) == std::future_status::ready; });
    };
    // A count above zero means the answers were not all ready once the dispatches had returned, so
    // the caller's loop kept running while the deploys were out.
    int turns = 0;
    // The limit ends the loop even if a deploy never answers; wait_for below then reports that
    // deploy as a failed expectation.
    auto const give_up = std::chrono::steady_clock::now() + answer_wait_limit;
    while (!all_ready() && std::chrono::steady_clock::now() < give_up) {
        ++turns;
        std::this_thread::sleep_for(1ms);
    }

    EXPECT_GT(turns, 0);
    for (auto& answer : answers)
        EXPECT_EQ(wait_for(answer), resolved("Deployed to RPi5 successfully"));
    EXPECT_EQ(device.received().size(), deploy_count);
}

}
}
