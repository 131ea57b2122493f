// Where a rename would not give every holder of the file the new text (a
// pipe, a device, a second hard link), or is not allowed where writing into
// the file is (a folder the user may not write, a sticky folder, a file of
// another owner or group), the save writes into the file itself and keeps
// what it is and whose it is.

#include "child_process.h"
#include "file_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

namespace {

using namespace hmi;
using hmi::testing::FileCommands;
using hmi::testing::nobody_gid;
using hmi::testing::nobody_uid;
namespace fs = std::filesystem;

std::string const new_text = "{\"screens\":[\"new\"]}";

enum class SavedBy { Root, Nobody };

struct InPlaceCase {
    char const* name;
    SavedBy saved_by;
    // Folder mode and the target's type, mode, owner and group.
    mode_t folder_mode;
    mode_t target_type;
    mode_t target_mode;
    uid_t owner;
    gid_t group;
    bool second_link;
};

class SaveInPlace : public FileCommands {
protected:
    void run(std::span<InPlaceCase const> cases)
    {
        for (auto const& row : cases) {
            SCOPED_TRACE(row.name);
            std::string const folder = path(row.name);
            std::string const target = folder + "/project.thmi";
            make_target(row, folder, target);
            // A pipe holds a short text without a reader draining it, and the
            // read end keeps the writer's open from failing.
            int const reader = row.target_type == S_IFIFO ? open(target.c_str(), O_RDONLY | O_NONBLOCK) : -1;

            hmi::testing::ChildSetting setting;
            if (row.saved_by == SavedBy::Nobody) {
                setting.user = nobody_uid;
                setting.group = nobody_gid;
            }
            EXPECT_EQ(hmi::testing::run_in_child([&] { return save_outcome(target, new_text); }, setting), "saved");

            struct stat status {};
            ASSERT_EQ(lstat(target.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & S_IFMT, row.target_type);
            EXPECT_EQ(status.st_mode & 07777, row.target_mode);
            EXPECT_EQ(status.st_uid, row.owner);
            EXPECT_EQ(status.st_gid, row.group);
            if (row.target_type == S_IFREG) {
                EXPECT_EQ(read_raw(target), new_text);
            }
            if (row.second_link) {
                EXPECT_EQ(read_raw(folder + "/second-link.thmi"), new_text);
            }
            if (reader >= 0) {
                char buffer[256] {};
                ssize_t const count = read(reader, buffer, sizeof buffer);
                EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(count, 0))), new_text);
                close(reader);
            }
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), row.second_link ? 2 : 1)
                << "no other entry is left in the folder";
        }
    }

private:
    static void make_target(InPlaceCase const& row, std::string const& folder, std::string const& target)
    {
        fs::create_directories(folder);
        if (row.target_type == S_IFIFO) {
            ASSERT_EQ(mkfifo(target.c_str(), row.target_mode), 0);
        }
        if (row.target_type == S_IFCHR) {
            ASSERT_EQ(mknod(target.c_str(), S_IFCHR | row.target_mode, makedev(1, 3)), 0)
                << "a node of the null device";
        }
        if (row.target_type == S_IFREG)
            write_raw(target, "old text, longer than the new one");
        if (row.second_link) {
            ASSERT_EQ(link(target.c_str(), (folder + "/second-link.thmi").c_str()), 0);
        }
        ASSERT_EQ(chmod(target.c_str(), row.target_mode), 0);
        ASSERT_EQ(chown(target.c_str(), row.owner, row.group), 0);
        ASSERT_EQ(chmod(folder.c_str(), row.folder_mode), 0);
    }
};

TEST_F(SaveInPlace, WritesIntoAPipeAndIntoEveryLinkOfAHardLinkedFile)
{
    InPlaceCase const cases[] = {
        { "pipe", SavedBy::Root, 0755, S_IFIFO, 0644, getuid(), getgid(), false },
        { "hard-link", SavedBy::Root, 0755, S_IFREG, 0640, getuid(), getgid(), true },
    };
    run(cases);
}

// Root may make device nodes and act as another user; elsewhere these cases
// cannot be set up.
TEST_F(SaveInPlace, WritesIntoADeviceAndIntoFilesAnotherUserMayWriteButNotReplace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a device node and to save as the user nobody";
    InPlaceCase const cases[] = {
        { "device", SavedBy::Root, 0755, S_IFCHR, 0666, 0, 0, false },
        { "read-only-folder", SavedBy::Nobody, 0555, S_IFREG, 0666, 0, 0, false },
        { "sticky-folder", SavedBy::Nobody, 01777, S_IFREG, 0666, 0, 0, false },
        { "shared-file", SavedBy::Nobody, 0777, S_IFREG, 0666, 0, 0, false },
        { "group-not-held", SavedBy::Nobody, 0777, S_IFREG, 0660, nobody_uid, 0, false },
    };
    run(cases);
}

// Writing into a pipe waits for its reader's reads, but the open does not
// wait for a reader to come: that would hang the window for good.
TEST_F(SaveInPlace, SavingIntoAPipeWithoutReaderAnswersAtOnce)
{
    std::string const pipe = path("pipe-without-reader");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    hmi::testing::ChildSetting setting;
    setting.timeout_seconds = 5;
    EXPECT_EQ(hmi::testing::run_in_child([&] { return save_outcome(pipe, new_text); }, setting),
        "No such device or address (os error 6)");
    struct stat status {};
    ASSERT_EQ(lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// The reader of a pipe may go away while the save is still writing: the save
// then fails with the system's text, and the program lives on.
TEST_F(SaveInPlace, SavingIntoAPipeWhoseReaderGoesAwayFails)
{
    std::string const pipe = path("pipe-closed-early");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    int const reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // More than a pipe holds, so the writer is still writing when the
    // reader, having seen the first bytes, closes its end.
    std::string const long_text(std::size_t { 4 } << 20, 'x');
    std::thread closer([reader] {
        pollfd readable { reader, POLLIN, 0 };
        poll(&readable, 1, 5000);
        close(reader);
    });
    auto const save_with_the_reader_elsewhere = [&] {
        close(reader);
        return save_outcome(pipe, long_text);
    };
    std::string const outcome = hmi::testing::run_in_child(save_with_the_reader_elsewhere);
    closer.join();
    EXPECT_EQ(outcome, "Broken pipe (os error 32)");
}

// A file bind-mounted over another (as containers mount single files) may
// be written but not renamed over; the save writes into it.
TEST_F(SaveInPlace, SavingABindMountedFileWritesIntoTheMountedFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount in a namespace of its own";
    std::string const mounted = path("mounted.thmi");
    std::string const target = path("project.thmi");
    write_raw(mounted, "old mounted text");
    write_raw(target, "old text under the mount");
    auto const save_over_mount = [&]() -> std::string {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount(mounted.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return "<no mount>";
        return save_outcome(target, new_text);
    };
    EXPECT_EQ(hmi::testing::run_in_child(save_over_mount), "saved");
    EXPECT_EQ(read_raw(mounted), new_text);
    EXPECT_EQ(read_raw(target), "old text under the mount");
    EXPECT_EQ(entries(), (std::vector<std::string> { "mounted.thmi", "project.thmi" }));
}

}
