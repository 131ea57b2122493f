// A save that writes into the file itself (here: one with a second hard
// link, which a rename would split off) still leaves one whole text: it
// fails before changing a byte when the new text does not fit, and two
// saves of one file wait for each other.

#include "child_process.h"
#include "file_fixture.h"

#include "commands/file_save.h"

#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>

namespace {

using hmi::testing::FileCommands;
namespace fs = std::filesystem;

constexpr std::size_t kib = 1024;

std::string describe(std::string const& left, std::string const& old_text, std::string const& new_text)
{
    if (left == old_text)
        return "old";
    if (left == new_text)
        return "new";
    return "mixed " + std::to_string(left.size()) + " bytes";
}

// Makes fallocate answer EOPNOTSUPP in this process from now on, as it does
// on file systems that cannot reserve space (ext4 files without extents,
// ramfs, NFS before 4.2).
bool refuse_reservations()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program { static_cast<unsigned short>(std::size(filter)), filter };
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

enum class SpaceReservation { Supported, Unsupported };

struct FullDiskCase {
    char const* name;
    SpaceReservation reservation;
    bool hard_linked;
    std::size_t old_size;
    std::size_t new_size;
    // The answer, then what each name holds afterwards.
    char const* expected;
};

// The disk is a tmpfs of 1 MiB mounted in a mount namespace of the child's
// own, so the test fills nothing but it and leaves no mount behind.
TEST_F(FileCommands, ASaveThatDoesNotFitLeavesTheOldTextWhole)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small file system in a namespace of its own";
    using enum SpaceReservation;
    FullDiskCase const cases[] = {
        { "hard-linked, the new text does not fit", Supported, true, 300 * kib, 2048 * kib,
            "No space left on device (os error 28); old; old" },
        { "one link, the new text does not fit", Supported, false, 300 * kib, 2048 * kib,
            "No space left on device (os error 28); old" },
        { "hard-linked, the new text fills the disk", Supported, true, 700 * kib, 900 * kib, "saved; new; new" },
        { "hard-linked, a shorter text on a full disk", Supported, true, 1000 * kib, 500 * kib, "saved; new; new" },
        { "no reservation, hard-linked, the new text does not fit", Unsupported, true, 300 * kib, 2048 * kib,
            "No space left on device (os error 28); old; old" },
        { "no reservation, hard-linked, the new text fills the disk", Unsupported, true, 700 * kib, 900 * kib,
            "saved; new; new" },
        { "no reservation, hard-linked, a shorter text", Unsupported, true, 1000 * kib, 500 * kib, "saved; new; new" },
    };
    for (auto const& row : cases) {
        SCOPED_TRACE(row.name);
        std::string const disk = path(row.name);
        fs::create_directories(disk);
        std::string const target = disk + "/project.thmi";
        std::string const second = disk + "/second-link.thmi";
        std::string const old_text(row.old_size, 'o');
        std::string const new_text(row.new_size, 'n');
        auto const save_on_a_small_disk = [&]() -> std::string {
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount("hmi-small-disk", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
                return "<no mount>";
            write_raw(target, old_text);
            if (row.hard_linked && link(target.c_str(), second.c_str()) != 0)
                return "<no link>";
            if (row.reservation == SpaceReservation::Unsupported && !refuse_reservations())
                return "<no seccomp filter>";
            std::string outcome = save_outcome(target, new_text);
            outcome += "; " + describe(read_raw(target), old_text, new_text);
            if (row.hard_linked)
                outcome += "; " + describe(read_raw(second), old_text, new_text);
            auto const names = std::distance(fs::directory_iterator(disk), fs::directory_iterator());
            if (names != (row.hard_linked ? 2 : 1))
                outcome += "; " + std::to_string(names) + " names in the folder";
            return outcome;
        };
        EXPECT_EQ(hmi::testing::run_in_child(save_on_a_small_disk), row.expected);
    }
}

// Saves `text` into `target` `count` times in a child process and gives its
// id; the child exits with 0 when every save answered success.
pid_t start_saving(std::string const& target, std::string const& text, int count)
{
    pid_t const child = fork();
    if (child != 0)
        return child;
    alarm(60);
    bool all_saved = true;
    for (int i = 0; i < count; ++i)
        all_saved = hmi::commands::save_whole_file(target, text).has_value() && all_saved;
    _exit(all_saved ? 0 : 1);
}

bool has_ended(pid_t child, int& status)
{
    return waitpid(child, &status, WNOHANG) == child;
}

// The content of the file while holding a read lock on it, which a save in
// place holds off until its text is whole.
std::string read_under_lock(std::string const& target)
{
    int const file = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return "<no open>";
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    std::string text;
    if (fcntl(file, F_OFD_SETLKW, &whole) == 0) {
        char buffer[1 << 16];
        for (ssize_t count; (count = read(file, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(count));
    }
    close(file);
    return text;
}

TEST_F(FileCommands, TwoProgramsSavingOneHardLinkedFileLeaveOneWholeText)
{
    std::string const target = path("project.thmi");
    std::string const second = path("second-link.thmi");
    // Of different lengths, so that a save which cut the file at the wrong
    // moment shows as well as two writes that crossed.
    std::string const first_text(3072 * kib, 'a');
    std::string const second_text(2048 * kib, 'b');
    write_raw(target, first_text);
    ASSERT_EQ(link(target.c_str(), second.c_str()), 0);

    pid_t const savers[] = { start_saving(target, first_text, 15), start_saving(target, second_text, 15) };
    ASSERT_GT(savers[0], 0);
    ASSERT_GT(savers[1], 0);
    int statuses[2] {};
    bool ended[2] {};
    int reads = 0;
    int mixed_reads = 0;
    while (!(ended[0] && ended[1])) {
        std::string const text = read_under_lock(target);
        ++reads;
        if (text != first_text && text != second_text)
            ++mixed_reads;
        for (int i = 0; i < 2; ++i)
            ended[i] = ended[i] || has_ended(savers[i], statuses[i]);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    for (int const status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed or hung";
    EXPECT_EQ(mixed_reads, 0) << "of " << reads << " reads while saving";
    std::string const left = read_raw(target);
    EXPECT_TRUE(left == first_text || left == second_text) << describe(left, first_text, second_text);
    EXPECT_EQ(read_raw(second), left);
    EXPECT_EQ(entries(), (std::vector<std::string> { "project.thmi", "second-link.thmi" }));
}

}
