// device-sink: a stand-in for a panel device on loopback, for trying deploys
// by hand. It listens on 127.0.0.1, takes every POST to /api/deploy, answers
// it with the chosen status and prints one line per request; with --save it
// also writes the last page it received to a file. Runs until interrupted.
//
//   device-sink [--port N] [--status CODE] [--save PATH]

#include "device_sink.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

namespace {

using namespace hmi::device_sink;

struct Options {
    std::uint16_t port = 8080;
    int status = 200;
    std::string save_path;
};

std::optional<Options> parse_options(int argc, char** argv)
{
    Options options;
    for (int index = 1; index + 1 < argc; index += 2) {
        std::string const name = argv[index];
        std::string const value = argv[index + 1];
        if (name == "--port")
            options.port = static_cast<std::uint16_t>(std::stoul(value));
        else if (name == "--status")
            options.status = std::stoi(value);
        else if (name == "--save")
            options.save_path = value;
        else
            return std::nullopt;
    }
    if (argc % 2 == 0)
        return std::nullopt;
    return options;
}

Reply answer_and_record(Options const& options, Request const& request)
{
    static std::mutex output_mutex;
    std::lock_guard lock(output_mutex);
    std::cout << request.method << " " << request.target << " " << request.body.size() << " bytes, Content-Type \""
              << request.header("Content-Type") << "\"" << std::endl;
    if (request.method != "POST" || request.target != "/api/deploy")
        return status_reply(404, "Not Found");
    if (!options.save_path.empty())
        std::ofstream(options.save_path, std::ios::binary) << request.body;
    return status_reply(options.status, "");
}

}

int main(int argc, char** argv)
{
    auto const options = parse_options(argc, argv);
    if (!options) {
        std::cerr << "usage: device-sink [--port N] [--status CODE] [--save PATH]\n";
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    DeviceSink sink([&options](Request const& request) { return answer_and_record(*options, request); }, options->port);
    std::cout << "device-sink listening on 127.0.0.1:" << sink.port() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    return 0;
}
