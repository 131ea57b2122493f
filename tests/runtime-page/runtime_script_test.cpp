/*
 * Checks the exported runtime script. The host passed in must land only in the WebSocket address,
 * and no {{ placeholder may be left over. The script's commented sections must appear in a set
 * order, each at the start of a line, and the script must end with the call that connects.
 */
#include "export/runtime_script.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

using hmi::exporter::render_runtime_script;

TEST(RuntimeScript, PutsTheEscapedHostIntoTheSocketAddressOnly)
{
    std::string const script = render_runtime_script("plc\\x3e\\'1:8080");
    EXPECT_NE(script.find("new WebSocket('ws://plc\\x3e\\'1:8080/ws/plc')"), std::string::npos);
    EXPECT_EQ(script.find("{{"), std::string::npos);
    // find and rfind agree only when the text occurs at most once, so the host appears in one
    // place.
    EXPECT_EQ(script.find("plc\\x3e"), script.rfind("plc\\x3e"));
}

TEST(RuntimeScript, RunsItsSectionsInOrderAndEndsByConnecting)
{
    std::string const script = render_runtime_script("127.0.0.1");
    constexpr std::array<std::string_view, 7> sections {
        "// --- Screen Navigation ---\n",
        "// --- WebSocket Connection ---\n",
        "// --- Binary Frame Parser ---\n",
        "// Wire type codes match firmware plc_value_type_t:\n",
        "// --- Force Variable Write-back ---\n",
        "// --- Button Handler ---\n",
        "// --- Init ---\n",
    };
    std::size_t position = 0;
    for (auto section : sections) {
        std::size_t const found = script.find(section, position);
        ASSERT_NE(found, std::string::npos) << section;
        // The found == 0 test comes first so script[found - 1] never reads before the start of the
        // string.
        EXPECT_TRUE(found == 0 || script[found - 1] == '\n') << section;
        position = found + section.size();
    }
    EXPECT_TRUE(script.starts_with("// --- Screen Navigation ---\n"));
    EXPECT_TRUE(script.ends_with("// --- Init ---\nconnectWS();"));
}

}
