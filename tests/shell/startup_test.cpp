/*
 * Tests build_on_context_thread, which runs a builder of the ApplicationContext on a separate
 * thread with an 8 MiB stack and returns either the built context or a ContextThreadFailure. It
 * also checks the fixed texts and the exit status used when starting the shell fails.
 */
#include "shell/context_thread.h"

#include <gtest/gtest.h>

#include <pthread.h>

namespace {

using namespace hmi::shell;

AssetTable const no_assets {};

TEST(ContextThread, BuildsTheContextOnAThreadWithAnEightMebibyteStack)
{
    std::size_t stack_size = 0;
    bool other_thread = false;
    auto const caller = pthread_self();
    auto context = build_on_context_thread([&] {
        pthread_attr_t attributes;
        // pthread_getattr_np reads the attributes of the running thread, here the stack size it
        // was actually given.
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack_size);
        pthread_attr_destroy(&attributes);
        other_thread = !pthread_equal(caller, pthread_self());
        return std::make_unique<ApplicationContext>(make_application_context(no_assets));
    });
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ((*context)->config.version, "1.0.1");
    EXPECT_TRUE(other_thread);
    // At least, not equal: the system may round the requested size up.
    EXPECT_GE(stack_size, context_thread_stack_size);
    EXPECT_EQ(context_thread_name.size(), 32u);
}

TEST(ContextThread, APanickingBuildIsReportedWithTheFixedLine)
{
    // An exception thrown by the builder comes back as a Panicked failure instead of escaping the
    // call.
    auto context = build_on_context_thread(
        []() -> std::unique_ptr<ApplicationContext> { throw std::runtime_error("bad constant"); });
    ASSERT_FALSE(context.has_value());
    EXPECT_EQ(context.error().kind, ContextThreadFailure::Kind::Panicked);
    EXPECT_EQ(context_failure_text(context.error()),
        "the shell's generated application context panicked during creation");
}

TEST(ContextThread, StartUpFailureTexts)
{
    EXPECT_EQ(context_failure_text({ ContextThreadFailure::Kind::CannotStart, "Resource temporarily unavailable" }),
        "unable to create thread with 8MiB stack: Resource temporarily unavailable");
    EXPECT_EQ(shell_run_failure_text("no display"), "error while running the application: no display");
    EXPECT_EQ(startup_failure_status, 101);
}

}
