#include "shell/gtk/main_loop_post.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace hmi::shell::gtk;

void dispatch_pending_main_loop_work()
{
    while (g_main_context_iteration(nullptr, FALSE)) { }
}

// One test, in this order, because dropping the posts lasts for the rest of
// the process, as it does in the program after its loop has ended.
TEST(MainLoopPost, WorkRunsOnlyOnTheThreadThatRunsTheLoopAndNotOnceTheLoopHasEnded)
{
    // No loop runs here, as after the shell's loop has ended: GLib's own
    // invoke would run the work at once on the posting worker.
    std::thread::id ran_on;
    std::thread([&] { post_to_main_loop([&] { ran_on = std::this_thread::get_id(); }); }).join();
    EXPECT_EQ(ran_on, std::thread::id {}) << "the work ran on the worker that posted it";
    dispatch_pending_main_loop_work();
    EXPECT_EQ(ran_on, std::this_thread::get_id());

    bool ran_after_the_end = false;
    post_to_main_loop([&] { ran_after_the_end = true; });
    drop_main_loop_posts();
    std::thread([&] { post_to_main_loop([&] { ran_after_the_end = true; }); }).join();
    dispatch_pending_main_loop_work();
    EXPECT_FALSE(ran_after_the_end);
}

}
