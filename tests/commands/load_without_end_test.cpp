// A load answers for every path: what is no regular file may never end (a
// device) or never send (a pipe without a writer) and is refused before it
// is read, and a file larger than the load limit is refused, before it is
// read or, for one that grows meanwhile, once it has passed the limit,
// instead of taking the memory until the process ends.

#include "child_process.h"
#include "file_fixture.h"

#include "commands/file_load.h"

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>

namespace {

using hmi::testing::FileCommands;
using hmi::commands::load_size_limit;

// AddressSanitizer reserves terabytes of shadow memory at start, so its
// build cannot run under an address-space cap, and its allocator ends the
// process where operator new would throw.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_space_can_be_capped = false;
#else
constexpr bool address_space_can_be_capped = true;
#endif

// Room for a file at the load limit and its answer, far below what reading
// a device or a growing file without end would take before anyone noticed.
constexpr rlim_t address_space_cap = rlim_t { 1 } << 30;

// Loads in a child whose address space is capped, so that a load without a
// bound fails there instead of taking the machine's memory.
class BoundedLoads : public FileCommands {
protected:
    static std::string load_in_capped_child(std::string const& target)
    {
        hmi::testing::ChildSetting setting;
        setting.address_space = address_space_cap;
        return hmi::testing::run_in_child([&] {
            auto const loaded = load(target);
            return loaded ? "loaded " + std::to_string(loaded->as_string().size()) + " bytes" : loaded.error();
        }, setting);
    }
};

void make_sparse_file(std::string const& path, off_t size)
{
    int const descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(ftruncate(descriptor, size), 0);
    close(descriptor);
}

TEST_F(BoundedLoads, LoadRefusesPathsWithoutAnEndAndFilesPastTheLimit)
{
    if (!address_space_can_be_capped)
        GTEST_SKIP() << "the address space of a sanitized build cannot be capped; the plain build runs these cases";
    std::string const pipe = path("pipe-without-writer");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    // Sparse files, all NUL bytes, which are valid UTF-8: only their size
    // can refuse them.
    std::string const huge = path("sparse-8-gib.thmi");
    make_sparse_file(huge, off_t { 8 } << 30);
    std::string const at_limit = path("at-limit.thmi");
    make_sparse_file(at_limit, static_cast<off_t>(load_size_limit));
    std::string const past_limit = path("one-byte-past-limit.thmi");
    make_sparse_file(past_limit, static_cast<off_t>(load_size_limit) + 1);

    struct LoadCase {
        std::string path;
        std::string expected;
    };
    LoadCase const cases[] = {
        { "/dev/zero", hmi::commands::not_a_regular_file_text },
        { "/dev/urandom", hmi::commands::not_a_regular_file_text },
        { pipe, hmi::commands::not_a_regular_file_text },
        { huge, hmi::commands::file_too_large_text },
        { past_limit, hmi::commands::file_too_large_text },
        { at_limit, "loaded " + std::to_string(load_size_limit) + " bytes" },
    };
    for (auto const& [target, expected] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(load_in_capped_child(target), expected);
    }
}

// Grows a file from the moment someone first reads it, by a MiB at a time
// and faster than any reader, until it is told to stop or the file reaches
// 1 TiB: the file a load finds within the limit when it looks
// at its size, and far past it before the load could reach its end.
class GrowingFile {
public:
    static constexpr off_t final_size = off_t { 1 } << 40;

    explicit GrowingFile(std::string const& path)
        : m_descriptor(open(path.c_str(), O_WRONLY | O_CLOEXEC))
        , m_watch(inotify_init1(IN_CLOEXEC))
    {
        EXPECT_GE(m_descriptor, 0);
        EXPECT_GE(inotify_add_watch(m_watch, path.c_str(), IN_ACCESS), 0);
        m_grower = std::thread([this] { grow_once_read(); });
    }
    ~GrowingFile()
    {
        m_stop = true;
        m_grower.join();
        close(m_watch);
        close(m_descriptor);
    }

    bool grew() const { return m_grew; }

private:
    void grow_once_read()
    {
        pollfd first_read { m_watch, POLLIN, 0 };
        while (!m_stop && poll(&first_read, 1, 50) == 0) { }
        struct stat status {};
        fstat(m_descriptor, &status);
        for (off_t size = status.st_size; !m_stop && size < final_size;) {
            size += off_t { 1 } << 20;
            if (ftruncate(m_descriptor, size) != 0)
                return;
            m_grew = true;
        }
    }

    int m_descriptor;
    int m_watch;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_grew = false;
    std::thread m_grower;
};

TEST_F(BoundedLoads, LoadRefusesAFileThatGrowsPastTheLimitWhileItIsRead)
{
    if (!address_space_can_be_capped)
        GTEST_SKIP() << "the address space of a sanitized build cannot be capped; the plain build runs this case";
    // At the limit when the load looks at its size, so only the reading can
    // find that it has grown past it.
    std::string const target = path("growing.thmi");
    make_sparse_file(target, static_cast<off_t>(load_size_limit));
    GrowingFile growing(target);

    EXPECT_EQ(load_in_capped_child(target), hmi::commands::file_too_large_text);
    EXPECT_TRUE(growing.grew());
}

}
