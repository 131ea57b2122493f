#pragma once

#include <csignal>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace hmi::testing {

// The unprivileged user that root-run tests act as: 'nobody' on Debian.
inline constexpr uid_t nobody_uid = 65534;
inline constexpr gid_t nobody_gid = 65534;

struct ChildSetting {
    // Drop to this user and its group, with no supplementary groups.
    std::optional<uid_t> user;
    std::optional<gid_t> group;
    // Cap the address space, so that a runaway allocation fails in the
    // child instead of taking the machine's memory.
    std::optional<rlim_t> address_space;
    unsigned timeout_seconds = 20;
};

// Everything that comes through `descriptor` until its other end closes;
// the descriptor is closed then.
inline std::string read_to_end(int descriptor)
{
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = read(descriptor, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(count));
    close(descriptor);
    return text;
}

// How a child process ended, as a test shows it: nothing for an exit with 0;
// a child ended by its alarm has hung.
inline std::string how_it_ended(int status)
{
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "<hung>" : "<killed by signal " + std::to_string(WTERMSIG(status)) + ">";
    if (WEXITSTATUS(status) != 0)
        return "<exited with " + std::to_string(WEXITSTATUS(status)) + ">";
    return "";
}

// Runs `body` in a forked child and gives the text it returned, or how the
// child ended when it did not return: a test sees a crash, an exception, an
// abort or a hang as a wrong answer instead of dying or waiting with it.
inline std::string run_in_child(std::function<std::string()> const& body, ChildSetting const& setting = {})
{
    int channel[2];
    if (pipe(channel) != 0)
        return "<no pipe>";
    pid_t const child = fork();
    if (child < 0)
        return "<no fork>";
    if (child == 0) {
        close(channel[0]);
        alarm(setting.timeout_seconds);
        if (setting.user && (setgroups(0, nullptr) != 0 || setgid(*setting.group) != 0 || setuid(*setting.user) != 0))
            _exit(3);
        if (setting.address_space) {
            rlimit const limit { *setting.address_space, *setting.address_space };
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(4);
        }
        // The test framework would catch an escaping exception and go on
        // running the other tests in the child; the program has no such net.
        std::string text;
        try {
            text = body();
        } catch (std::exception const& exception) {
            text = std::string("<threw ") + exception.what() + ">";
        }
        for (std::size_t sent = 0; sent < text.size();) {
            ssize_t const count = write(channel[1], text.data() + sent, text.size() - sent);
            if (count <= 0)
                _exit(5);
            sent += static_cast<std::size_t>(count);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string const text = read_to_end(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::string const ending = how_it_ended(status);
    return ending.empty() ? text : ending;
}

struct ProgramRun {
    std::vector<std::string> arguments;
    std::string input;
    // Set in the program's environment on top of this process's.
    std::vector<std::pair<std::string, std::string>> environment;
    unsigned timeout_seconds = 30;
};

// Runs a program (the first argument is its path) with `input` on its
// standard input, and gives what it printed followed by how it ended when it
// did not exit with 0; a program that outlives its time is ended as hung.
inline std::string run_program(ProgramRun const& run)
{
    int output[2];
    int input[2];
    if (pipe2(output, O_CLOEXEC) != 0 || pipe2(input, O_CLOEXEC) != 0)
        return "<no pipe>";
    pid_t const program = fork();
    if (program < 0)
        return "<no fork>";
    if (program == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        // An alarm outlasts the exec, and ends the program unless it handles it.
        alarm(run.timeout_seconds);
        for (auto const& [name, value] : run.environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> arguments;
        for (auto const& argument : run.arguments)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execv(arguments.front(), arguments.data());
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    // Small inputs only: the whole input goes before any output is read.
    (void)!write(input[1], run.input.data(), run.input.size());
    close(input[1]);
    std::string const text = read_to_end(output[0]);
    int status = 0;
    waitpid(program, &status, 0);
    return text + how_it_ended(status);
}

}
