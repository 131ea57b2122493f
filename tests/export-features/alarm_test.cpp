/*
 * Checks the alarm parts of an export page. The banner markup is compared whole. The script from
 * render_alarm_banner_js is checked for how the rules are embedded as JSON, and for how the SCADA
 * base address decides between a page that polls the alarm service and one that keeps an empty
 * alarm list.
 */
#include "export/alarm.h"

#include <gtest/gtest.h>

namespace hmi::exporter {
namespace {

// A script that polls must end with this text, which calls connectSCADAAlarms once at load and
// then every 5000 ms.
constexpr std::string_view polling_line = "setInterval(connectSCADAAlarms, 5000); connectSCADAAlarms();";

TEST(AlarmMarkup, BannerIsHiddenWithTitleLineAndEmptyList)
{
    EXPECT_EQ(alarm_banner_html(),
        "<div id=\"alarm-banner\" style=\"display:none;position:fixed;top:40px;left:0;right:0;z-index:99;max-height:120px;overflow-y:auto;background:#1a1a2e;border-bottom:2px solid #333\">\n"
        "<div style=\"display:flex;align-items:center;justify-content:space-between;padding:4px 12px;background:#111\">\n"
        "<span id=\"alarm-count\" style=\"font-size:12px;color:#ef4444;font-weight:600\">0 Active Alarms</span>\n"
        "<button id=\"alarm-toggle\" style=\"background:none;border:none;color:#999;cursor:pointer;font-size:16px\" onclick=\"toggleAlarmBanner()\">&#x25BC;</button>\n"
        "</div>\n"
        "<div id=\"alarm-list\" style=\"padding:4px 12px\"></div>\n"
        "</div>");
}

TEST(AlarmScript, RulesAreEmbeddedAsScriptSafeJson)
{
    std::vector<records::AlarmRule> const rules {
        { .id = "a1",
            .source = "plc",
            .variableName = "Motor",
            .severity = "critical",
            .message = "</script>\xE2\x80\xA8" },
        { .id = "s1", .source = "scada", .variableName = "", .severity = "warning", .message = "x" },
    };
    std::string const script = render_alarm_banner_js(rules, "");
    EXPECT_TRUE(script.starts_with(
        "// --- Alarms ---\n"
        "var alarmRules = [{\"id\":\"a1\",\"source\":\"plc\",\"variableName\":\"Motor\",\"severity\":\"critical\",\"message\":\"\\u003c/script\\u003e\\u2028\"},"
        "{\"id\":\"s1\",\"source\":\"scada\",\"variableName\":\"\",\"severity\":\"warning\",\"message\":\"x\"}];\n"))
        << script.substr(0, 300);
    EXPECT_EQ(script.find("{{"), std::string::npos);
}

// One case: a SCADA base address and the text the script must show for it.
struct ScadaCase {
    std::string_view name;
    std::string_view scada_url;
    // The address text as written into the script, or empty when the page must not poll.
    std::string_view written_base;
};

TEST(AlarmScript, ScadaBaseAddressDecidesWhetherThePagePolls)
{
    ScadaCase const cases[] = {
        { "absent or empty", "", "" },
        { "loopback service with port", "http://127.0.0.1:8080", "http://127.0.0.1:8080" },
        { "https with path and slash", "https://scada.example/base/", "https://scada.example/base/" },
        { "loopback host name with port", "http://localhost:9000", "http://localhost:9000" },
        { "loopback host name with slash", "http://localhost/", "http://localhost/" },
        { "line feed is escaped", "http://a\nb", "http://a\\nb" },
        { "exactly the fallback address", "http://localhost", "" },
        { "capital scheme", "HTTP://127.0.0.1:8080", "" },
        { "capital secure scheme", "HTTPS://127.0.0.1:8080", "" },
        { "other scheme", "ftp://127.0.0.1", "" },
        { "no scheme", "127.0.0.1:8080", "" },
        { "double quote", "http://127.0.0.1/\"", "" },
        { "apostrophe", "http://127.0.0.1/'", "" },
        { "less-than sign", "http://127.0.0.1/<", "" },
        { "greater-than sign", "http://127.0.0.1/>", "" },
        { "backslash", "http://127.0.0.1/\\", "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const script = render_alarm_banner_js({}, c.scada_url);
        // A refused address must leave scadaAlarms declared empty, directly before isAlarmRaised,
        // with no polling function and no fetch at all.
        if (c.written_base.empty()) {
            EXPECT_NE(script.find("\nvar scadaAlarms = [];\nfunction isAlarmRaised"), std::string::npos);
            EXPECT_EQ(script.find("connectSCADAAlarms"), std::string::npos);
            EXPECT_EQ(script.find("fetch("), std::string::npos);
            continue;
        }
        std::string const base(c.written_base);
        EXPECT_NE(script.find("fetch(\"" + base + "/api/v1/alarms\", { cache: 'no-store', signal: poll.signal })"),
            std::string::npos);
        EXPECT_NE(script.find("\"" + base + "/api/v1/alarms/\" + encodeURIComponent(id) + \"/acknowledge\""),
            std::string::npos);
        // Polling starts at the very end of the script, after everything it calls has been
        // declared.
        EXPECT_TRUE(script.ends_with(std::string("\n") + std::string(polling_line)));
    }
}

}
}
