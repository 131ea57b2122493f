/*
 * Tests policy_with_script_hashes, which appends the table's script hashes and then any page
 * hashes to the script-src directive of a policy.
 */
#include "shell/config.h"
#include "shell/csp.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace hmi::shell;

std::array<std::string_view, 2> const table_hashes { "'sha256-chunk='", "'sha256-main='" };

TEST(ContentSecurityPolicy, AddsTheTableHashesThenThePageHashesToScriptSrc)
{
    std::array<std::string_view, 1> const page_hashes { "'sha256-inline='" };
    EXPECT_EQ(policy_with_script_hashes(make_shell_config().content_security_policy, table_hashes, page_hashes),
        "default-src 'self'; script-src 'self' 'sha256-chunk=' 'sha256-main=' 'sha256-inline='; style-src 'self' 'unsafe-inline'; "
        "connect-src 'self' http: https: ws: wss:; img-src 'self' data: blob:; font-src 'self' data:");
}

TEST(ContentSecurityPolicy, HandlesTheDirectivesShapes)
{
    struct Case {
        char const* policy;
        char const* expected;
    };
    // A bare script-src gets the hashes after its name. Extra spaces, an empty directive between
    // ";;" and trailing blanks are dropped. A policy with no script-src stays as it is, and an
    // empty policy stays empty.
    std::array const cases {
        Case { "script-src", "script-src 'sha256-chunk=' 'sha256-main='" },
        Case { "  script-src 'self' ;; img-src data: ",
            "script-src 'self' 'sha256-chunk=' 'sha256-main='; img-src data:" },
        // Only the script-src directive takes the hashes, never one that merely starts alike.
        Case { "script-src-elem 'self'; default-src 'self'", "script-src-elem 'self'; default-src 'self'" },
        Case { "", "" },
    };
    for (auto const& test : cases)
        EXPECT_EQ(policy_with_script_hashes(test.policy, table_hashes, {}), test.expected) << test.policy;
}

}
