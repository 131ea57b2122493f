// A load answers for every path: what is no regular file may never end (a
// device) or never send (a pipe without a writer) and is refused before it
// is read, and a file larger than the memory left fails with an error
// instead of ending the process.

#include "child_process.h"
#include "file_fixture.h"

#include "commands/file_load.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using hmi::testing::FileCommands;

// AddressSanitizer reserves terabytes of shadow memory at start, so its
// build cannot run under an address-space cap, and its allocator ends the
// process where operator new would throw.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_space_can_be_capped = false;
#else
constexpr bool address_space_can_be_capped = true;
#endif

// Far above what these tests load, far below what reading a device without
// end would take before anyone noticed.
constexpr rlim_t address_space_cap = rlim_t { 1 } << 30;
constexpr std::size_t ordinary_size = std::size_t { 48 } << 20;

TEST_F(FileCommands, LoadAnswersForPathsWithoutAnEndAndForFilesLargerThanMemory)
{
    if (!address_space_can_be_capped)
        GTEST_SKIP() << "the address space of a sanitized build cannot be capped; the plain build runs these cases";
    std::string const pipe = path("pipe-without-writer");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::string const huge = path("sparse-8-gib.thmi");
    write_raw(huge, "");
    ASSERT_EQ(truncate(huge.c_str(), off_t { 8 } << 30), 0);
    std::string const ordinary = path("ordinary.thmi");
    write_raw(ordinary, std::string(ordinary_size, 'a'));

    struct LoadCase {
        std::string path;
        std::string expected;
    };
    LoadCase const cases[] = {
        { "/dev/zero", hmi::commands::not_a_regular_file_text },
        { "/dev/urandom", hmi::commands::not_a_regular_file_text },
        { pipe, hmi::commands::not_a_regular_file_text },
        { huge, "Cannot allocate memory (os error 12)" },
        { ordinary, "loaded " + std::to_string(ordinary_size) + " bytes" },
    };
    for (auto const& [target, expected] : cases) {
        SCOPED_TRACE(target);
        hmi::testing::ChildSetting setting;
        setting.address_space = address_space_cap;
        auto const load_outcome = [&] {
            auto const loaded = load(target);
            return loaded ? "loaded " + std::to_string(loaded->as_string().size()) + " bytes" : loaded.error();
        };
        EXPECT_EQ(hmi::testing::run_in_child(load_outcome, setting), expected);
    }
}

}
