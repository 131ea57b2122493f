/*
 * Exercises the two file commands end to end through the `FileCommands` fixture. Saves and loads
 * go through the dispatcher by name and JSON text, and each test then looks at the bytes,
 * permissions and names left on disk. Several tests change process-wide state (resource limits,
 * signal handlers, umask, working directory) and restore it before any assertion that could return
 * early. Two tests use a second thread or a forked child to see what a save does to other threads
 * and to other users.
 */
#include "file_fixture.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace hmi;
using hmi::testing::FileCommands;
namespace fs = std::filesystem;

TEST_F(FileCommands, SaveThenLoadGivesTheTextBackExactly)
{
    // Includes a CRLF line end and multibyte UTF-8, so the test notices any change of line ends or
    // bytes.
    std::string const text = "{\"screens\":[]}\r\nzweite Zeile \xC3\xA4\xE2\x82\xAC";
    ASSERT_TRUE(save(path("p.thmi"), text).has_value());
    auto loaded = load(path("p.thmi"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->as_string(), text);
    // Saving over an existing file answers JSON null, the same as a first save.
    EXPECT_EQ(*save(path("p.thmi"), text), json::Value(json::Null {}));
    EXPECT_EQ(entries(), std::vector<std::string> { "p.thmi" }) << "no temporary file is left behind";
}

TEST_F(FileCommands, SavingReplacesTheWholeFile)
{
    write_raw(path("long.thmi"), std::string(10000, 'x'));
    ASSERT_TRUE(save(path("long.thmi"), "short").has_value());
    EXPECT_EQ(read_raw(path("long.thmi")), "short");
    ASSERT_TRUE(save(path("long.thmi"), "").has_value());
    EXPECT_EQ(fs::file_size(path("long.thmi")), 0u);
}

TEST_F(FileCommands, LoadKeepsTheByteOrderMarkAndReadsEmptyFiles)
{
    write_raw(path("bom.json"), "\xEF\xBB\xBF{}");
    write_raw(path("empty.json"), "");
    EXPECT_EQ(load(path("bom.json"))->as_string(), "\xEF\xBB\xBF{}");
    EXPECT_EQ(load(path("empty.json"))->as_string(), "");
}

TEST_F(FileCommands, LoadRefusesBytesThatAreNotUtf8)
{
    // Each sequence breaks UTF-8 in a different way, including one cut off at the end of the file;
    // every one gets the same error text.
    for (std::string_view bytes : { "\xFF", "abc\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80" }) {
        write_raw(path("bad"), bytes);
        auto loaded = load(path("bad"));
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error(), "stream did not contain valid UTF-8");
    }
}

TEST_F(FileCommands, FileSystemErrorsPassThroughAsTheSystemText)
{
    std::string const missing_directory = path("missing") + "/p.thmi";
    EXPECT_EQ(save(missing_directory, "x").error(), "No such file or directory (os error 2)");
    // The failed save does not create the missing folder on its way.
    EXPECT_FALSE(fs::exists(path("missing")));
    EXPECT_EQ(load(path("absent.thmi")).error(), "No such file or directory (os error 2)");
    EXPECT_EQ(load(m_directory.string()).error(), "Is a directory (os error 21)");
}

TEST_F(FileCommands, PathsWithNulFailBeforeAnythingIsOpened)
{
    std::string const with_nul = path("a") + std::string(1, '\0') + "b";
    // Both commands refuse the path before touching the disk, which the empty folder below
    // confirms.
    EXPECT_EQ(save(with_nul, "x").error(), "file name contained an unexpected NUL byte");
    EXPECT_EQ(load(with_nul).error(), "file name contained an unexpected NUL byte");
    EXPECT_TRUE(entries().empty());
}

TEST_F(FileCommands, BadDataArgumentLeavesTheFileUntouched)
{
    write_raw(path("keep.thmi"), "previous");
    // Calls `invoke` directly, because the fixture's `save` can only send text as `data`; here it
    // is the integer 5.
    auto result
        = hmi::testing::invoke("save_project_data", R"({"path":)" + json::quoted(path("keep.thmi")) + R"(,"data":5})");
    ASSERT_FALSE(result.answer->has_value());
    EXPECT_EQ(read_raw(path("keep.thmi")), "previous");
}

// A write that fails halfway (here: past the file size limit) must leave
// the previous project file exactly as it was.
TEST_F(FileCommands, FailedSaveKeepsThePreviousFile)
{
    write_raw(path("project.thmi"), "previous content");
    rlimit const original = [] {
        rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        return limit;
    }();
    // SIGXFSZ is ignored so that passing the limit makes the write fail with EFBIG instead of
    // killing the test process.
    auto* const previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = original;
    // Only the soft limit drops to 4096 bytes, far below the 100000-byte text. Both the limit and
    // the handler are restored before the first assertion, because an ASSERT that returns early
    // would otherwise leave them in place.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    auto saved = save(path("project.thmi"), std::string(100000, 'n'));
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previous_handler);

    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), "File too large (os error 27)");
    EXPECT_EQ(read_raw(path("project.thmi")), "previous content");
    // A single entry shows that the save's temporary file was removed after the failure.
    EXPECT_EQ(entries(), std::vector<std::string> { "project.thmi" });
}

TEST_F(FileCommands, SaveKeepsPermissionBitsAndNewFilesFollowTheUmask)
{
    write_raw(path("private.thmi"), "old");
    fs::permissions(path("private.thmi"), fs::perms::owner_read | fs::perms::owner_write);
    // The file was 0600 before the save and must still be 0600 afterwards.
    ASSERT_TRUE(save(path("private.thmi"), "new").has_value());
    EXPECT_EQ(fs::status(path("private.thmi")).permissions() & fs::perms::mask,
        fs::perms::owner_read | fs::perms::owner_write);

    mode_t const previous = umask(022);
    ASSERT_TRUE(save(path("fresh.thmi"), "new").has_value());
    umask(previous);
    // A new file gets 0666 masked by 022, that is 0644.
    EXPECT_EQ(static_cast<unsigned>(fs::status(path("fresh.thmi")).permissions() & fs::perms::mask), 0644u);
}

// The umask belongs to the whole process: a save that set it aside for a
// moment would let a file that another thread (the web view, a deploy)
// creates in that moment come out writable for everyone.
TEST_F(FileCommands, SavingNewFilesLeavesTheUmaskOfOtherThreadsAlone)
{
    // The creator thread asks for 0666, so under this umask any mode but 0644 means the umask
    // differed while that file was made.
    mode_t const previous = umask(022);
    std::atomic<bool> saving = true;
    std::atomic<int> widened = 0;
    std::thread creator([&] {
        std::string const name = path("other");
        while (saving) {
            int const descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            struct stat status {};
            if (descriptor >= 0 && fstat(descriptor, &status) == 0 && (status.st_mode & 0777) != 0644)
                ++widened;
            close(descriptor);
            unlink(name.c_str());
        }
    });
    // Five hundred saves of new files widen the window in which a save could touch the umask.
    for (int i = 0; i < 500; ++i) {
        std::string const target = path("new") + std::to_string(i);
        EXPECT_TRUE(save(target, "x").has_value());
        unlink(target.c_str());
    }
    saving = false;
    creator.join();
    umask(previous);
    EXPECT_EQ(widened, 0);
}

// Replacing a file by rename needs only the folder's permission, but a
// file made read-only must stay as it is, as writing into it would have
// failed. Root may write any file, so the save runs as an unprivileged user
// in a folder that user may write to.
TEST_F(FileCommands, SaveRefusesToReplaceAFileThatMayNotBeWritten)
{
    // The test folder becomes 0755, so the unprivileged user can pass through it. `shared` is
    // 0777, so that user may create and rename files there, while the target itself is read-only
    // for everyone.
    fs::permissions(m_directory,
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    fs::create_directories(m_directory / "shared");
    fs::permissions(m_directory / "shared", fs::perms::all);
    std::string const target = path("shared/readonly.thmi");
    write_raw(target, "kept");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    pid_t const child = fork();
    ASSERT_GE(child, 0);
    // The child leaves by `_exit`, so it never returns into the test body or reaches `TearDown`,
    // which would remove the folder. Exit code 3 means the drop to the unprivileged user failed.
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        // When not run as root, the child stays the file's owner, and the 0444 mode still forbids
        // writing.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(3);
        auto const saved = save(target, "replaced");
        _exit(saved.has_value() ? 1 : saved.error() == "Permission denied (os error 13)" ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save replaced the file; 2: another error";
    EXPECT_EQ(read_raw(target), "kept");
    // The first entry listed in `shared` is still the read-only file.
    EXPECT_EQ(fs::directory_iterator(m_directory / "shared")->path().filename(), "readonly.thmi");
}

TEST_F(FileCommands, SaveThroughASymbolicLinkReplacesTheFileItPointsTo)
{
    fs::create_directories(m_directory / "real");
    write_raw(path("real/target.thmi"), "old");
    // The link's target is relative to the folder that holds the link.
    fs::create_symlink("real/target.thmi", m_directory / "link.thmi");
    ASSERT_TRUE(save(path("link.thmi"), "new").has_value());
    EXPECT_TRUE(fs::is_symlink(m_directory / "link.thmi"));
    EXPECT_EQ(read_raw(path("real/target.thmi")), "new");
}

TEST_F(FileCommands, RelativePathsResolveAgainstTheWorkingDirectory)
{
    auto const previous = fs::current_path();
    fs::current_path(m_directory);
    auto saved = save("relative.thmi", "here");
    // The working directory is restored before the assertions, so a failure cannot leave it
    // changed for later tests.
    fs::current_path(previous);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(read_raw(path("relative.thmi")), "here");
}

}
