#include "shell/plugins/inherited_children.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace hmi::shell {

namespace {

// The parent named in a /proc/PID/stat line: "PID (NAME) STATE PPID ...",
// where NAME may itself hold spaces and parentheses.
std::optional<pid_t> parent_in_stat(std::string const& stat)
{
    auto const name_end = stat.rfind(')');
    if (name_end == std::string::npos || name_end + 4 >= stat.size())
        return std::nullopt;
    char const* const parent = stat.data() + name_end + 4;
    pid_t value = 0;
    auto const [end, error] = std::from_chars(parent, stat.data() + stat.size(), value);
    if (error != std::errc {})
        return std::nullopt;
    return value;
}

std::optional<pid_t> process_id(std::string const& name)
{
    pid_t value = 0;
    auto const [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc {} || end != name.data() + name.size())
        return std::nullopt;
    return value;
}

}

std::vector<pid_t> child_processes()
{
    pid_t const self = getpid();
    std::vector<pid_t> children;
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator("/proc", error)) {
        auto const pid = process_id(entry.path().filename().string());
        if (!pid)
            continue;
        std::ifstream stream(entry.path() / "stat");
        std::string const stat { std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>() };
        if (parent_in_stat(stat) == self)
            children.push_back(*pid);
    }
    return children;
}

void reap_inherited_children()
{
    auto children = child_processes();
    if (children.empty())
        return;
    // Each one ends on its own once the old image is gone, so one waiting
    // thread serves them in turn; it ends when the last one is reaped.
    std::thread([children = std::move(children)] {
        for (pid_t const child : children) {
            while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) { }
        }
    }).detach();
}

}
