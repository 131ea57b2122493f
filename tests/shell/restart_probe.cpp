// Stands in for the program across a restart, which replaces the image in
// place. Started without arguments, it starts two children as the web view
// does: one that has already ended when the image is replaced, and one that
// ends because it was (its pipe to the old image closes on exec). Then it
// execs itself with "replaced", which starts as the program does, then
// starts and waits for a child of its own (the reaping must leave that one
// to it) and waits until no child is left, zombies included. It prints what
// it saw and exits 0 when all held.

#include "shell/plugins/inherited_children.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <thread>

namespace {

int first_image(char* program)
{
    if (fork() == 0)
        _exit(0);
    int pipe_ends[2];
    if (pipe2(pipe_ends, 0) != 0)
        return 2;
    if (fork() == 0) {
        close(pipe_ends[1]);
        char byte;
        while (read(pipe_ends[0], &byte, 1) > 0) { }
        _exit(0);
    }
    close(pipe_ends[0]);
    fcntl(pipe_ends[1], F_SETFD, FD_CLOEXEC);
    char replaced[] = "replaced";
    char* const arguments[] = { program, replaced, nullptr };
    execv("/proc/self/exe", arguments);
    std::perror("execv");
    return 2;
}

int replaced_image()
{
    std::size_t const inherited = hmi::shell::child_processes().size();
    hmi::shell::reap_inherited_children();

    pid_t const own = fork();
    if (own == 0)
        _exit(7);
    int status = 0;
    pid_t const waited = waitpid(own, &status, 0);
    bool const own_kept = waited == own && WIFEXITED(status) && WEXITSTATUS(status) == 7;

    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::size_t left = hmi::shell::child_processes().size();
    while (left != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        left = hmi::shell::child_processes().size();
    }
    std::printf("inherited %zu own child waited for: %s children left: %zu\n", inherited, own_kept ? "yes" : "no",
        left);
    return inherited == 2 && own_kept && left == 0 ? 0 : 1;
}

}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "replaced") == 0)
        return replaced_image();
    return first_image(argv[0]);
}
