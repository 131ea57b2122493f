// The children of the image a restart replaced are reaped by the new one,
// through a probe program that restarts itself as the program does.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

TEST(Restart, TheNewImageReapsTheChildrenOfTheOldOneAndNoOthers)
{
    FILE* probe = popen(HMI_RESTART_PROBE, "r");
    ASSERT_NE(probe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, probe))
        output += buffer;
    int const status = pclose(probe);
    EXPECT_EQ(output, "inherited 2 own child waited for: yes children left: 0\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}

}
