/*
 * Tests TopFrameSecret and read_page_call. The secret is renewed for each page load as 64
 * lowercase hex characters. read_page_call reads a {cmd, args, frameSecret} message and marks the
 * call Main only when the secret is admitted; a missing or wrong secret makes it Sub rather than
 * an error. After a renewal, the previous secret is still admitted until the new one is first
 * used.
 */
#include "shell/page_call.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace hmi;
using namespace hmi::shell;

TEST(TopFrameSecret, IsFreshForEveryPageAndOnlyTheCurrentOneIsAdmitted)
{
    TopFrameSecret secret;
    // Before the first renew nothing is admitted, not even an empty text.
    EXPECT_FALSE(secret.admit("")) << "before the first page nothing is the top frame's";

    std::set<std::string> seen;
    std::string previous;
    for (int page = 0; page < 8; ++page) {
        secret.renew();
        EXPECT_EQ(secret.text().size(), 64u);
        EXPECT_EQ(secret.text().find_first_not_of("0123456789abcdef"), std::string::npos) << secret.text();
        // This use of the new secret is what retires the previous one, so the next check refuses
        // it.
        EXPECT_TRUE(secret.admit(secret.text()));
        EXPECT_TRUE(previous.empty() || !secret.admit(previous)) << "a reloaded page's old secret is still admitted";
        seen.insert(secret.text());
        previous = secret.text();
    }
    // Each of the eight renewals gave a different secret.
    EXPECT_EQ(seen.size(), 8u);
}

TEST(ReadPageCall, OnlyTheCurrentSecretMakesATopFrameCall)
{
    TopFrameSecret secret;
    secret.renew();
    std::string const current = secret.text();
    std::string wrong = current;
    // The last character is swapped for another hex digit, so the text differs from current in one
    // place only.
    wrong.back() = wrong.back() == '0' ? '1' : '0';

    struct Case {
        char const* name;
        json::Object message;
        FrameKind frame;
    };
    // Every case still yields the call; only its frame varies. A wrong, partial, empty or non-text
    // secret makes a Sub call.
    Case const cases[] = {
        { "current secret",
            { { "cmd", "plugin:app|version" }, { "args", json::Object {} }, { "frameSecret", current } },
            FrameKind::Main },
        { "no secret (a sub-frame's own handler)", { { "cmd", "plugin:app|version" }, { "args", json::Object {} } },
            FrameKind::Sub },
        { "one digit off", { { "cmd", "plugin:app|version" }, { "frameSecret", wrong } }, FrameKind::Sub },
        { "a prefix of it", { { "cmd", "plugin:app|version" }, { "frameSecret", current.substr(0, 32) } },
            FrameKind::Sub },
        { "empty", { { "cmd", "plugin:app|version" }, { "frameSecret", "" } }, FrameKind::Sub },
        { "not a text", { { "cmd", "plugin:app|version" }, { "frameSecret", json::Array { current } } },
            FrameKind::Sub },
    };
    for (auto const& test : cases) {
        auto const call = read_page_call(test.message, secret);
        ASSERT_TRUE(call.has_value()) << test.name;
        EXPECT_EQ(call->name, "plugin:app|version") << test.name;
        EXPECT_EQ(call->frame, test.frame) << test.name;
    }

    // The reloaded page may have taken the script before the new one arrived:
    // the old secret counts until the new one is used, and never after.
    secret.renew();
    std::string const reloaded = secret.text();
    auto frame_with = [&](std::string const& offered) {
        return read_page_call(json::Object { { "cmd", "export_hmi" }, { "frameSecret", offered } }, secret)
            .value()
            .frame;
    };
    // The old secret is admitted because the new one has not been used yet.
    EXPECT_EQ(frame_with(current), FrameKind::Main) << "a page that took the script before the new one arrived";
    EXPECT_EQ(frame_with(reloaded), FrameKind::Main);
    // Once reloaded has been admitted, current is refused from then on.
    EXPECT_EQ(frame_with(current), FrameKind::Sub) << "the old secret still counts once the new one was used";
    secret.renew();
    // Two renewals leave reloaded two loads back, so it is refused, and the message is the text
    // shown only if it were admitted.
    secret.renew();
    EXPECT_EQ(frame_with(reloaded), FrameKind::Sub) << "a secret two loads back counts";
}

TEST(ReadPageCall, PassesTheArgumentsOnWithoutTheSecret)
{
    TopFrameSecret secret;
    secret.renew();
    json::Object const arguments { { "path", "/tmp/a.thmi" } };
    auto const call = read_page_call(
        json::Object { { "cmd", "load_project_data" }, { "args", arguments }, { "frameSecret", secret.text() } },
        secret);
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->arguments, json::Value(arguments));

    // With no args the call gets an empty object; with no secret its frame is Sub.
    auto const without_args = read_page_call(json::Object { { "cmd", "load_project_data" } }, secret);
    ASSERT_TRUE(without_args.has_value());
    EXPECT_EQ(without_args->arguments, json::Value(json::Object {}));
}

TEST(ReadPageCall, RefusesAMessageThatIsNoCall)
{
    TopFrameSecret secret;
    secret.renew();
    // Refused in turn: a null value, a bare string, a cmd that is not text, and an object with no
    // cmd at all.
    for (auto const& message : { json::Value(), json::Value("plugin:app|version"),
             json::Value(json::Object { { "cmd", json::Unsigned { 1 } } }),
             json::Value(json::Object { { "args", json::Object {} }, { "frameSecret", secret.text() } }) }) {
        auto const call = read_page_call(message, secret);
        ASSERT_FALSE(call.has_value());
        EXPECT_EQ(call.error(), "a call must be an object {cmd, args} with the command's name in cmd");
    }
}

}
