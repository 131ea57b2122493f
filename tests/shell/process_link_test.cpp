#include "shell/process_link.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace hmi::shell;

// An installed update is renamed over the running program, after which the
// kernel's link to the program reads "PATH (deleted)". A restart must still
// start PATH, which now holds the new program.
TEST(ProcessLink, NamesTheFileThatWasRenamedOverTheRunningOne)
{
    auto const folder = std::filesystem::temp_directory_path() / ("process-link-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    auto const program = folder / "tesarin_hmi";
    auto const update = folder / ".tesarin_hmi.update";
    std::ofstream(program) << "old";
    std::ofstream(update) << "new";
    int const descriptor = open(program.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    std::filesystem::rename(update, program);

    auto const link = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor));
    EXPECT_NE(link, program) << "the kernel no longer marks a replaced file; this test shows nothing";
    EXPECT_EQ(path_from_process_link(link.string()), program.string());
    close(descriptor);
    std::filesystem::remove_all(folder);
}

TEST(ProcessLink, KeepsAPathThatWasNotReplaced)
{
    EXPECT_EQ(path_from_process_link("/opt/tesarin/tesarin_hmi"), "/opt/tesarin/tesarin_hmi");
}

}
