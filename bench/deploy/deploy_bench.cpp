// deploy-bench: uploads a 20 MB runtime page to a loopback device with
// deploy_to_rpi5, and the same file with the curl command line, alternating
// in one run; prints the median of each and the ratio to the faster curl
// (goal: at most 1.2). The command's time runs from the dispatch to the
// answer, the command line's from starting curl to its exit.

#include "commands/command_runners.h"
#include "commands/dispatcher.h"
#include "device_sink.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace hmi;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr std::size_t page_size = 20 * 1024 * 1024;
constexpr int default_rounds = 10;

// Markup-like text of the page's size, so nothing about it is special.
std::string make_page()
{
    std::string const row = "<div class=\"widget\" id=\"w-000\" style=\"left:10px;top:20px\">Tank level 42.5 %</div>\n";
    std::string page;
    page.reserve(page_size);
    while (page.size() + row.size() <= page_size)
        page += row;
    page.append(page_size - page.size(), ' ');
    return page;
}

Seconds deploy_with_command(commands::Dispatcher& dispatcher, std::string const& page, std::uint16_t port)
{
    json::Object arguments;
    arguments.emplace("ip", json::Value("127.0.0.1"));
    arguments.emplace("port", json::Value(json::Unsigned(port)));
    arguments.emplace("html", json::Value(page));
    std::promise<commands::Answer> settled;
    auto answer = settled.get_future();
    commands::CommandCall call {
        "deploy_to_rpi5",
        json::Value(std::move(arguments)),
        commands::Responder([&settled](commands::Answer value) { settled.set_value(std::move(value)); }),
    };
    auto const started = Clock::now();
    dispatcher.dispatch(std::move(call));
    commands::Answer const result = answer.get();
    Seconds const took = Clock::now() - started;
    if (!result) {
        std::cerr << "deploy-bench: the deploy failed: " << result.error() << "\n";
        std::exit(1);
    }
    return took;
}

// The command line posts a file in two ways: read whole into memory first
// (--data-binary @file) or streamed from the file (-T file -X POST). The
// faster of the two is the baseline.
enum class CurlUpload { DataBinary, StreamedFile };

Seconds deploy_with_curl_command_line(CurlUpload upload, std::filesystem::path const& page_file, std::uint16_t port)
{
    std::string const body = upload == CurlUpload::DataBinary ? " --data-binary @" + page_file.string()
                                                              : " -X POST -T " + page_file.string();
    std::string const command = "curl --silent --show-error --fail --noproxy '*' --output /dev/null"
                                " -H 'Content-Type: text/html' -H 'Expect:'"
        + body + " http://127.0.0.1:" + std::to_string(port) + "/api/deploy";
    auto const started = Clock::now();
    int const status = std::system(command.c_str());
    Seconds const took = Clock::now() - started;
    if (status != 0) {
        std::cerr << "deploy-bench: curl failed\n";
        std::exit(1);
    }
    return took;
}

double median(std::vector<Seconds> times)
{
    std::ranges::sort(times);
    return times[times.size() / 2].count();
}

}

// The one argument, if given, is the number of rounds (the tests run one).
int main(int argc, char** argv)
{
    int const rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : default_rounds;
    for (char const* name : { "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY" })
        ::unsetenv(name);

    std::string const page = make_page();
    auto const page_file = std::filesystem::temp_directory_path() / "deploy-bench-page.html";
    std::ofstream(page_file, std::ios::binary) << page;

    device_sink::DeviceSink device([](device_sink::Request const&) { return device_sink::status_reply(200, "OK"); });

    // Wired as the shell wires its own.
    commands::HttpTransferLoop transfers;
    commands::TaskRuntime tasks;
    commands::Dispatcher dispatcher(commands::program_runners(tasks, transfers));

    // One of each first, so all start with warm caches and running threads.
    deploy_with_command(dispatcher, page, device.port());
    deploy_with_curl_command_line(CurlUpload::DataBinary, page_file, device.port());
    deploy_with_curl_command_line(CurlUpload::StreamedFile, page_file, device.port());

    std::vector<Seconds> command_times;
    std::vector<Seconds> data_binary_times;
    std::vector<Seconds> streamed_times;
    for (int round = 0; round < rounds; ++round) {
        command_times.push_back(deploy_with_command(dispatcher, page, device.port()));
        data_binary_times.push_back(deploy_with_curl_command_line(CurlUpload::DataBinary, page_file, device.port()));
        streamed_times.push_back(deploy_with_curl_command_line(CurlUpload::StreamedFile, page_file, device.port()));
    }
    std::filesystem::remove(page_file);

    double const command = median(command_times);
    double const data_binary = median(data_binary_times);
    double const streamed = median(streamed_times);
    double const baseline = std::min(data_binary, streamed);
    std::printf("deploy_to_rpi5, 20 MB page to a loopback device: %7.1f ms\n", command * 1e3);
    std::printf("curl --data-binary @file, same device:           %7.1f ms\n", data_binary * 1e3);
    std::printf("curl -X POST -T file, same device:               %7.1f ms\n", streamed * 1e3);
    std::printf("(medians of %d alternating rounds)\n", rounds);
    std::printf("ratio deploy / faster curl: %.2f (goal: at most 1.20)\n", command / baseline);
    return 0;
}
