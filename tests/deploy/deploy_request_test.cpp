// What a device receives from a deploy, and the calls that never reach it.

#include "deploy_harness.h"

#include <algorithm>

namespace hmi::deploy_test {
namespace {

using device_sink::status_reply;

using DeployRequest = DeployCalls;

// Header names in lower case and sorted, so that the comparison ignores the case and order the
// client sent them in; a repeated header would show twice.
std::vector<std::string> header_names(Request const& request)
{
    std::vector<std::string> names;
    for (auto const& [name, value] : request.headers) {
        std::string lower = name;
        // The character goes through unsigned char, because std::tolower is undefined for the
        // negative values that bytes of a non-ASCII name would take as plain char.
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
        names.push_back(lower);
    }
    std::ranges::sort(names);
    return names;
}

TEST_F(DeployRequest, Rpi5PostsThePageByteForByteWithOnlyTheStandardHeaders)
{
    RecordingDevice device(status_reply(200, "OK"));
    divert("192.168.1.50", 8080, device);
    // Multi-byte characters, a NUL and line ends must all arrive unchanged.
    std::string const page = std::string("<html>\r\nGrüße ✓\n") + '\0' + "</html>";

    std::string const answer
        = deploy("deploy_to_rpi5", R"({"ip":"192.168.1.50","port":8080,"html":"<html>\r\nGrüße ✓\n\u0000</html>"})");

    EXPECT_EQ(answer, resolved("Deployed to RPi5 successfully"));
    auto const received = device.received();
    // Exactly one request reaches the device for the deploy.
    ASSERT_EQ(received.size(), 1u);
    Request const& request = received.front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/deploy");
    EXPECT_EQ(request.header("Host"), "192.168.1.50:8080");
    EXPECT_EQ(request.header("Content-Type"), "text/html");
    EXPECT_EQ(request.header("Accept"), "*/*");
    // The length counts bytes: each byte of a multi-byte character and the NUL, which the + '\0'
    // keeps in the expected string.
    EXPECT_EQ(request.header("Content-Length"), std::to_string(page.size()));
    EXPECT_EQ(request.body, page);
    // The whole sorted list is compared, so any fifth header fails the test.
    EXPECT_EQ(header_names(request), (std::vector<std::string> { "accept", "content-length", "content-type", "host" }));
}

// The ESP32 deploy takes its port from the ip text and uses 80 when there is none; at port 80 the
// Host header carries no port.
TEST_F(DeployRequest, Esp32UsesThePortOfItsAddressOrElseTheDefault)
{
    struct Case {
        std::string_view ip;
        std::uint16_t device_port;
        std::string_view host_header;
    };
    for (Case const& c : {
             Case { "192.168.1.50:8081", 8081, "192.168.1.50:8081" },
             Case { "192.168.1.50", 80, "192.168.1.50" },
         }) {
        SCOPED_TRACE(c.ip);
        RecordingDevice device(status_reply(200, "OK"));
        // Each case diverts a different address, 8081 and then 80, since divert refuses one
        // address twice in a test; each gets a fresh device.
        divert("192.168.1.50", c.device_port, device);

        std::string const answer
            = deploy("deploy_to_esp32", R"({"ip":)" + json::quoted(c.ip) + R"(,"html":"<p>x</p>"})");

        EXPECT_EQ(answer, resolved("Deployed successfully"));
        auto const received = device.received();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received.front().header("Host"), c.host_header);
        EXPECT_EQ(received.front().body, "<p>x</p>");
    }
}

// A 204 answer also counts as success. The device is reached by its own loopback address, so no
// diversion is needed.
TEST_F(DeployRequest, AnEmptyPageIsPostedWithLengthZero)
{
    RecordingDevice device(status_reply(204, "No Content"));

    std::string const answer
        = deploy("deploy_to_esp32", R"({"ip":)" + json::quoted(device.address()) + R"(,"html":""})");

    EXPECT_EQ(answer, resolved("Deployed successfully"));
    auto const received = device.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front().header("Content-Length"), "0");
    EXPECT_EQ(received.front().body, "");
}

// Arguments are read in order and the first bad one answers; the device
// never hears of the call.
TEST_F(DeployRequest, ArgumentErrorsNameTheFirstBadArgumentAndSendNothing)
{
    // The cases point at this device, or at a loopback address, so any request they sent would be
    // counted here instead of going out to the network.
    RecordingDevice device(status_reply(200, "OK"));
    std::string const port = std::to_string(device.port());
    std::string const address = json::quoted(device.address());
    struct Case {
        std::string command;
        std::string arguments;
        std::string error;
    };
    Case const cases[] = {
        { "deploy_to_rpi5", R"({"ip":"127.0.0.1","port":70000,"html":"x"})",
            "invalid args `port` for command `deploy_to_rpi5`: invalid value: integer `70000`, expected u16" },
        { "deploy_to_rpi5", R"({"ip":"127.0.0.1","port":-1,"html":"x"})",
            "invalid args `port` for command `deploy_to_rpi5`: invalid value: integer `-1`, expected u16" },
        { "deploy_to_rpi5", R"({"ip":"127.0.0.1","port":8080.5,"html":"x"})",
            "invalid args `port` for command `deploy_to_rpi5`: invalid type: floating point `8080.5`, expected u16" },
        { "deploy_to_rpi5", R"({"ip":127,"port":70000,"html":"x"})",
            "invalid args `ip` for command `deploy_to_rpi5`: invalid type: integer `127`, expected a string" },
        { "deploy_to_rpi5", R"({"ip":"127.0.0.1","port":)" + port + "}",
            "invalid args `html` for command `deploy_to_rpi5`: command deploy_to_rpi5 missing required key html" },
        { "deploy_to_esp32", R"({"html":"x","port":80})",
            "invalid args `ip` for command `deploy_to_esp32`: command deploy_to_esp32 missing required key ip" },
        { "deploy_to_esp32", R"({"ip":)" + address + R"(,"html":null})",
            "invalid args `html` for command `deploy_to_esp32`: invalid type: null, expected a string" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(deploy(c.command, c.arguments), rejected(c.error));
    }
    // None of the rejected calls sent anything.
    EXPECT_TRUE(device.received().empty());
}

// The cases are an empty ip, an RPi5 ip that carries its own port, a space inside the host, a port
// above 65535, and NUL bytes inside or after the address. Both diverted ports lead to the device,
// so a request sent by mistake would be counted.
TEST_F(DeployRequest, AnAddressThatMakesNoValidUrlIsABuilderErrorAndSendsNothing)
{
    RecordingDevice device(status_reply(200, "OK"));
    divert("192.168.1.50", 80, device);
    divert("192.168.1.50", 8080, device);
    struct Case {
        std::string command;
        std::string arguments;
    };
    Case const cases[] = {
        { "deploy_to_rpi5", R"({"ip":"","port":8080,"html":"x"})" },
        { "deploy_to_rpi5", R"({"ip":"192.168.1.50:80","port":8080,"html":"x"})" },
        { "deploy_to_esp32", R"({"ip":"192.168.1 .50","html":"x"})" },
        { "deploy_to_esp32", R"({"ip":"192.168.1.50:99999","html":"x"})" },
        { "deploy_to_esp32", R"({"ip":"192.168.1.50\u0000.example","html":"x"})" },
        { "deploy_to_rpi5", R"({"ip":"192.168.1.50:80\u0000","port":8080,"html":"x"})" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(deploy(c.command, c.arguments), rejected("builder error"));
    }
    // Every case was refused before any connection was made.
    EXPECT_TRUE(device.received().empty());
}

}
}
