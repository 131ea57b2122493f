/*
 * Keeps one process-wide, mutex-guarded list of connect-to rules. device_diversions copies the
 * list into a new curl list on each call, and clear_device_diversions empties it.
 */
#include "commands/deploy_diversion.h"

#include <mutex>
#include <string>
#include <vector>

namespace hmi::commands {

namespace {

struct Diversions {
    std::mutex mutex;
    std::vector<std::string> entries;
};

Diversions& diversions()
{
    static Diversions instance;
    return instance;
}

}

void divert_device_to_loopback(std::string_view host, std::uint16_t port, std::uint16_t loopback_port)
{
    auto& state = diversions();
    std::lock_guard lock(state.mutex);
    state.entries.push_back(
        std::string(host) + ":" + std::to_string(port) + ":127.0.0.1:" + std::to_string(loopback_port));
}

void clear_device_diversions()
{
    auto& state = diversions();
    std::lock_guard lock(state.mutex);
    state.entries.clear();
}

CurlList device_diversions()
{
    auto& state = diversions();
    std::lock_guard lock(state.mutex);
    curl_slist* list = nullptr;
    for (auto const& entry : state.entries)
        list = curl_slist_append(list, entry.c_str());
    return CurlList(list);
}

}
