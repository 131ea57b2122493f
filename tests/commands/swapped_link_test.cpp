// A save looks at the project's name once and works on what it found there:
// another program that puts a symbolic link in the name's place right after
// that look (made certain here by a library preloaded into the save) can
// neither make the save write the file the link points to nor give the new
// project that file's owner and mode. The save fails and changes nothing.

#include "child_process.h"
#include "file_fixture.h"

#include <sys/stat.h>

namespace {

using hmi::testing::FileCommands;
using hmi::testing::nobody_gid;
using hmi::testing::nobody_uid;
namespace fs = std::filesystem;

// The save's answer when the name is a link where it found none.
constexpr char swapped_for_a_link_text[] = "Too many levels of symbolic links (os error 40)";

// What a test sees of one name: the link and where it points, or the file's
// mode, owner, group, number of names and text.
std::string describe(std::string const& name)
{
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0)
        return "missing";
    if (S_ISLNK(status.st_mode))
        return "link to " + fs::read_symlink(name).string();
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    std::ifstream in(name, std::ios::binary);
    std::string const text(std::istreambuf_iterator<char>(in), {});
    return std::string(mode) + " " + std::to_string(status.st_uid) + ":" + std::to_string(status.st_gid) + " "
        + std::to_string(status.st_nlink) + " names '" + text + "'";
}

struct SwapCase {
    char const* name;
    // What the link swapped in points to: a file that the save would write in
    // place (it has a second name) or replace by rename (it has one).
    nlink_t other_names;
    mode_t other_mode;
    bool other_belongs_to_nobody;
};

TEST_F(FileCommands, ALinkSwappedInAfterTheSaveLookedFailsTheSaveAndChangesNothing)
{
    SwapCase const cases[] = {
        { "written in place", 2, 0644, false },
        { "replaced by rename, of another owner and set-user-id", 1, 04777, true },
    };
    for (auto const& row : cases) {
        SCOPED_TRACE(row.name);
        std::string const folder = path(row.name);
        fs::create_directories(folder + "/elsewhere");
        std::string const project = folder + "/project.thmi";
        std::string const other = folder + "/elsewhere/other.thmi";
        write_raw(project, "old project text");
        ASSERT_EQ(chmod(project.c_str(), 0600), 0);
        write_raw(other, "the other file's text");
        if (row.other_names == 2) {
            ASSERT_EQ(link(other.c_str(), (folder + "/elsewhere/other-second-link.thmi").c_str()), 0);
        }
        // Only root may give a file away; elsewhere the mode alone shows.
        if (row.other_belongs_to_nobody && geteuid() == 0) {
            ASSERT_EQ(chown(other.c_str(), nobody_uid, nobody_gid), 0);
        }
        ASSERT_EQ(chmod(other.c_str(), row.other_mode), 0);
        std::string const other_before = describe(other);

        hmi::testing::ProgramRun save;
        save.arguments = { HMI_SAVE_ONCE_PATH, project, "new text" };
        save.environment = {
            { "LD_PRELOAD", HMI_SWAP_AFTER_LSTAT_PATH },
            { "HMI_SWAP_NAME", project },
            { "HMI_SWAP_LINK_TO", other },
            // The sanitized save's runtime is then not the first library
            // loaded, which it otherwise refuses.
            { "ASAN_OPTIONS", "verify_asan_link_order=0" },
        };
        std::string const answer = hmi::testing::run_program(save);

        EXPECT_EQ(answer, swapped_for_a_link_text);
        EXPECT_EQ(describe(project), "link to " + other) << "the name holds the link swapped in, untouched";
        EXPECT_EQ(describe(other), other_before);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
            << "no file is left beside them";
    }
}

}
