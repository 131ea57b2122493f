// hmi-invoke runs deploys on a task runtime and a transfer loop as the shell
// does and waits for their answer; the program's environment decides the
// proxy.

#include "deploy_harness.h"

#include <cstdio>
#include <fstream>

namespace hmi::deploy_test {
namespace {

using device_sink::status_reply;

// Runs hmi-invoke with the arguments on standard input and any environment
// assignments in front; gives the line it printed.
std::string invoke(std::string const& name, std::string const& arguments_json, std::string const& environment = "")
{
    // Named after the process, as both variants of this test may run at once.
    std::string const arguments_path
        = ::testing::TempDir() + "hmi-invoke-arguments-" + std::to_string(::getpid()) + ".json";
    std::ofstream(arguments_path) << arguments_json;
    std::string const command = "env " + environment + " " HMI_INVOKE_PATH " " + name + " < " + arguments_path;
    FILE* output = ::popen(command.c_str(), "r");
    if (!output)
        return "hmi-invoke did not start";
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, output))
        line += buffer;
    ::pclose(output);
    std::remove(arguments_path.c_str());
    return line;
}

TEST(HmiInvokeDeploy, PrintsTheAnswerOfTheDeployTask)
{
    RecordingDevice ok(status_reply(200, "OK"));
    RecordingDevice missing(status_reply(404, "Not Found"));

    EXPECT_EQ(
        invoke("deploy_to_rpi5", R"({"ip":"127.0.0.1","port":)" + std::to_string(ok.port()) + R"(,"html":"<p>a</p>"})"),
        "{\"resolve\":\"Deployed to RPi5 successfully\"}\n");
    EXPECT_EQ(invoke("deploy_to_esp32", R"({"ip":)" + json::quoted(missing.address()) + R"(,"html":"<p>a</p>"})"),
        "{\"reject\":\"Deploy failed: HTTP 404 Not Found\"}\n");
    ASSERT_EQ(ok.received().size(), 1u);
    EXPECT_EQ(ok.received().front().body, "<p>a</p>");
}

// Nothing listens on the device's port: only a deploy that goes through the
// configured proxy can succeed, and the proxy sees the whole URL.
TEST(HmiInvokeDeploy, TheSystemsProxySettingApplies)
{
    RecordingDevice proxy(status_reply(200, "OK"));
    ClosedPort const device;
    std::string const device_port = std::to_string(device.port());

    std::string const line
        = invoke("deploy_to_rpi5", R"({"ip":"127.0.0.1","port":)" + device_port + R"(,"html":"<p>b</p>"})",
            "http_proxy=http://" + proxy.address());

    EXPECT_EQ(line, "{\"resolve\":\"Deployed to RPi5 successfully\"}\n");
    ASSERT_EQ(proxy.received().size(), 1u);
    EXPECT_EQ(proxy.received().front().target, "http://127.0.0.1:" + device_port + "/api/deploy");
    EXPECT_EQ(proxy.received().front().body, "<p>b</p>");
}

}
}
