/*
 * Checks the access-control parts of an export page. The PIN modal and the role indicator are
 * compared whole against fixed markup, while the script from render_auth_js is checked only at its
 * start and end, around a body the tests leave free. The script test feeds config values with
 * quotes, a closing script tag, an apostrophe, a backslash and the largest 32-bit count, so that
 * every escape rule shows in the expected text.
 */
#include "export/auth.h"

#include <gtest/gtest.h>

namespace hmi::exporter {
namespace {

// Markup of one digit key; the digit appears twice, as the argument of enterPinDigit and as the
// button's label, so both must change together.
std::string digit_key(char digit)
{
    return std::string("<button onclick=\"enterPinDigit('") + digit
        + "')\" style=\"padding:10px;background:#2a2a3a;color:#ccc;border:1px solid #444;border-radius:6px;font-size:18px;cursor:pointer\">"
        + digit + "</button>\n";
}

TEST(AccessMarkup, PinModalIsTheHiddenKeypadOverlay)
{
    std::string const dot
        = "<div class=\"pin-dot\" style=\"width:12px;height:12px;border-radius:50%;background:#444\"></div>";
    std::string expected
        = "<div id=\"pin-modal\" style=\"display:none;position:fixed;inset:0;z-index:200;background:rgba(0,0,0,0.7);align-items:center;justify-content:center\">\n"
          "<div style=\"background:#1e1e2e;border:1px solid #444;border-radius:12px;padding:24px;width:280px;text-align:center\">\n"
          "<div style=\"font-size:14px;color:#ccc;margin-bottom:16px\">Enter PIN</div>\n"
          "<div id=\"pin-dots\" style=\"display:flex;justify-content:center;gap:8px;margin-bottom:16px\">"
        + dot + dot + dot + dot
        + "</div>\n"
          "<div id=\"pin-error\" style=\"font-size:11px;color:#ef4444;margin-bottom:8px;min-height:16px\"></div>\n"
          "<div style=\"display:grid;grid-template-columns:1fr 1fr 1fr;gap:6px\">\n";
    // Keys go 1 to 9, then the close key, then 0, then backspace; in the three-column grid this
    // leaves 0 in the middle of the last row.
    for (char digit : std::string_view("123456789"))
        expected += digit_key(digit);
    expected
        += "<button onclick=\"closePinModal()\" style=\"padding:10px;background:#2a2a3a;color:#ef4444;border:1px solid #444;border-radius:6px;font-size:14px;cursor:pointer\">X</button>\n";
    expected += digit_key('0');
    expected
        += "<button onclick=\"enterPinBackspace()\" style=\"padding:10px;background:#2a2a3a;color:#f59e0b;border:1px solid #444;border-radius:6px;font-size:14px;cursor:pointer\">\xE2\x86\x90</button>\n"
           "</div>\n"
           "</div>\n"
           "</div>";
    EXPECT_EQ(pin_modal_html(), expected);
}

TEST(AccessMarkup, RoleIndicatorStartsAsViewer)
{
    EXPECT_EQ(role_indicator_html(),
        "<span id=\"role-indicator\" style=\"cursor:pointer\" onclick=\"showPinModal()\">\xF0\x9F\x94\x92 Viewer</span>");
}

// Each value tests one rule: in the operator hash the double quote becomes \" and the angle
// brackets become \x3c and \x3e, so the text can never close the script element; the empty
// supervisor hash is still written as ""; in the salt the apostrophe becomes \' and the backslash
// \\; and 4294967295 comes out in decimal, unwrapped.
TEST(AccessScript, ConfigIsWrittenAsEscapedTextsAndADecimalCount)
{
    records::AccessConfig const access {
        .operatorPinHash = "ab\"</script>",
        .supervisorPinHash = "",
        .salt = "s'\\",
        .autoLogoutMinutes = 4294967295u,
    };
    std::string const script = render_auth_js(access);
    EXPECT_TRUE(script.starts_with("// --- Access Control ---\n"
                                   "var ACCESS_CONFIG = {\n"
                                   "  operatorPinHash: \"ab\\\"\\x3c/script\\x3e\",\n"
                                   "  supervisorPinHash: \"\",\n"
                                   "  salt: \"s\\'\\\\\",\n"
                                   "  autoLogoutMinutes: 4294967295\n"
                                   "};\n"
                                   "var currentRole = 'viewer';\n"))
        << script.substr(0, 300);
    EXPECT_TRUE(script.ends_with("\napplyRoleToControls();"));
    // No double-brace sequence may be left anywhere in the script, whatever the values.
    EXPECT_EQ(script.find("{{"), std::string::npos);
}

}
}
