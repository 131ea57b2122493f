/*
 * Checks that a Responder settles a call once: its copies share one settlement, the first resolve
 * or reject wins and later ones are dropped, and when the last copy goes away unsettled, the
 * callback receives the unanswered-call rejection, also when that copy dies on another thread.
 */
#include "commands/call.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace hmi;

// The rejection the callback must receive when every copy is gone unsettled; the tests compare the
// callback's answer with it by value.
commands::Answer const unanswered = std::unexpected(std::string(commands::unanswered_call_text));

// A call that a handler drops without settling must still be answered
// once, or the page's promise hangs and the shell keeps the reply it holds.
TEST(Responder, RejectsACallWhoseLastCopyGoesAwayUnsettled)
{
    std::vector<commands::Answer> answers;
    {
        commands::Responder responder([&](commands::Answer answer) { answers.push_back(std::move(answer)); });
        // All three copies share one settlement: the check below shows that dropping one while two
        // live calls nothing, and only after the outer block ends is there exactly one answer.
        commands::Responder copy = responder;
        {
            commands::Responder dropped = copy;
        }
        EXPECT_TRUE(answers.empty()) << "a copy going away while others live settles nothing";
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front(), unanswered);
}

TEST(Responder, SettlesOnceWhetherAnsweredOrDropped)
{
    std::vector<commands::Answer> answers;
    {
        commands::Responder responder([&](commands::Answer answer) { answers.push_back(std::move(answer)); });
        // The resolve settles the call, so the reject after it adds nothing and the list keeps
        // only "first".
        responder.resolve(json::Value("first"));
        responder.reject("second");
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front(), commands::Answer(json::Value("first")));
}

TEST(Responder, RejectsACallDroppedOnAWorkerThread)
{
    std::optional<commands::Answer> answer;
    // The responder lives in the thread's lambda, which is destroyed on the worker once it has
    // run; join then makes the callback's write to answer visible here.
    std::thread worker(
        [responder = commands::Responder([&](commands::Answer value) { answer = std::move(value); })] {});
    worker.join();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, unanswered);
}

}
