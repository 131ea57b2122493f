// A save killed at any moment leaves the whole old or the whole new text in
// the target and no other entry in its folder.

#include "file_fixture.h"

#include "commands/file_save.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace {

using hmi::testing::FileCommands;
using namespace std::chrono_literals;

// Large enough that most of a save's time goes to writing and syncing it.
constexpr std::size_t text_size = std::size_t { 20 } << 20;

TEST_F(FileCommands, ASaveKilledWhileWritingLeavesTheOldOrNewTextAndNothingElse)
{
    std::string const target = path("project.thmi");
    std::string const old_text(text_size, 'o');
    std::string const new_text(text_size, 'n');
    write_raw(target, old_text);

    for (auto const delay : { 2ms, 10ms, 30ms, 70ms, 150ms }) {
        SCOPED_TRACE(std::to_string(delay.count()) + " ms");
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        pid_t const child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(started[0]);
            char const ready = 1;
            if (write(started[1], &ready, 1) != 1)
                _exit(2);
            for (bool even = true;; even = !even)
                (void)hmi::commands::save_whole_file(target, even ? new_text : old_text);
        }
        close(started[1]);
        char ready = 0;
        ASSERT_EQ(read(started[0], &ready, 1), 1);
        close(started[0]);
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        EXPECT_EQ(entries(), std::vector<std::string> { "project.thmi" });
        std::string const left = read_raw(target);
        EXPECT_TRUE(left == old_text || left == new_text)
            << "the target holds " << left.size() << " bytes of a mixed text";
    }
}

}
