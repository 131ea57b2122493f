/*
 * Checks build_export_html through slices of the page: the PLC host in the status bar, the
 * navigation bar, screen elements, colours, widget data attributes, feature blocks, binding
 * scripts and the escaping of hostile project text. Most expected pieces come from the same
 * builders the page uses, such as render_language_dropdown_html, alarm_banner_html and
 * render_gauge_js, so these tests check what the page builder chooses and where it places it
 * rather than the builders' own text. Small helpers wrap testing::between with the markers of each
 * region.
 */
#include "export/alarm.h"
#include "export/auth.h"
#include "export/escape.h"
#include "export/i18n.h"
#include "export/kiosk.h"
#include "export/page_builder.h"
#include "export/page_pieces.h"
#include "export/runtime_script.h"
#include "export/widgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hmi::exporter {
namespace {

using records::ExportRequest;
using testing::between;
using testing::body_before_status_bar;
using testing::make_screen;
using testing::make_widget;

// The host the page shows whenever plcIp is empty or refused.
constexpr std::string_view default_host = "192.168.1.100";

std::size_t occurrences(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    // Counts non-overlapping matches: each search resumes after the previous match, so "aa" occurs
    // twice in "aaaaa".
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::string status_bar_host(std::string_view page)
{
    // The marker includes the label's initial "Connecting..." text, so this reads the host as the
    // page is first built.
    return between(page, "<span id=\"wsLabel\">Connecting...</span> PLC: ", "</span>\n");
}

// Without alarms the slot after the navigation bar is an empty line.
std::string navigation_bar(std::string_view page)
{
    return between(page, "<body>\n", "\n\n");
}

std::string screen_rule_top(std::string_view page)
{
    // The screens' top offset in pixels: "0" without a navigation bar and "40" with one.
    return between(page, "pointer-events:none;position:absolute;top:", "px;");
}

std::string accent_color(std::string_view page)
{
    return between(page, ".nav-btn.active { background:", ";");
}

TEST(PageTest, PlcHostFallsBackUnlessItIsAPlainHostName)
{
    struct HostCase {
        std::string plc_ip;
        std::string_view expected;
    };
    // A 255-character name, 251 letters plus ".com", is kept, and one more character gets it
    // refused. A port, an underscore, a lone hyphen and extra dotted groups pass; an empty label
    // between dots, a slash, a space, non-ASCII bytes, an apostrophe and angle brackets give the
    // default host.
    std::string const longest = std::string(251, 'a') + ".com";
    HostCase const cases[] = {
        { "", default_host },
        { longest, longest },
        { longest + "x", default_host },
        { "127.0.0.1:8765", "127.0.0.1:8765" },
        { "my_plc", "my_plc" },
        { "-", "-" },
        { "1.2.3.4.5", "1.2.3.4.5" },
        { "PLC-Host.local", "PLC-Host.local" },
        { "10..0.1", default_host },
        { "10.0.0.1/ws", default_host },
        { "10.0.0.1 ", default_host },
        { "pl\xC3\xA4", default_host },
        { "a'b", default_host },
        { "<script>", default_host },
    };
    for (auto const& [plc_ip, expected] : cases) {
        SCOPED_TRACE("plcIp: " + plc_ip);
        ExportRequest request;
        request.plcIp = plc_ip;
        std::string const page = build_export_html(request);
        EXPECT_EQ(status_bar_host(page), expected);
        // The same chosen host, after js_escape, is what the page's runtime script is built with.
        EXPECT_NE(page.find(render_runtime_script(js_escape(expected))), std::string::npos);
    }
}

TEST(PageTest, NavigationBarNeedsTwoScreensOrTheLanguageSelector)
{
    records::TranslationSet const two_languages { { "en", {} }, { "de", {} } };
    std::string const dropdown = render_language_dropdown_html(two_languages, "en");
    // The selector block is built elsewhere; when it is empty the bar it
    // would make on its own is absent too.
    std::string const dropdown_bar = dropdown.empty() ? "" : "<div class=\"nav-bar\">" + dropdown + "</div>";
    // Only the first button carries active, and data-i18n repeats the name the button shows.
    std::string const buttons
        = "<button class=\"nav-btn active\" onclick=\"switchScreen(0)\" data-screen=\"0\" data-i18n=\"A\">A</button>\n"
          "<button class=\"nav-btn\" onclick=\"switchScreen(1)\" data-screen=\"1\" data-i18n=\"B\">B</button>";
    struct NavigationCase {
        std::string_view name;
        std::size_t screens;
        bool languages;
        std::string expected_bar;
    };
    // Buttons appear only from two screens on; a single screen or none gives no bar unless a
    // language selector fills it. The bar's presence alone moves the screens' top from 0 to 40
    // pixels.
    NavigationCase const cases[] = {
        { "no screen", 0, false, "" },
        { "no screen, languages", 0, true, dropdown_bar },
        { "one screen", 1, false, "" },
        { "one screen, languages", 1, true, dropdown_bar },
        { "two screens", 2, false, "<div class=\"nav-bar\">" + buttons + "</div>" },
        { "two screens, languages", 2, true, "<div class=\"nav-bar\">" + buttons + dropdown + "</div>" },
    };
    for (auto const& [name, screens, languages, expected_bar] : cases) {
        SCOPED_TRACE(name);
        ExportRequest request;
        for (std::size_t i = 0; i < screens; ++i)
            request.screens.push_back(make_screen(i == 0 ? "A" : "B"));
        if (languages)
            request.translations = two_languages;
        std::string const page = build_export_html(request);
        EXPECT_EQ(navigation_bar(page), expected_bar);
        EXPECT_EQ(screen_rule_top(page), expected_bar.empty() ? "0" : "40");
    }
}

TEST(PageTest, ScreenElementsAndNavigationButtonsFollowTheScreenList)
{
    ExportRequest request;
    request.screens.push_back(make_screen("<One> & 'two'"));
    request.screens.push_back(make_screen(""));
    request.screens.push_back(make_screen("Third"));
    std::string const page = build_export_html(request);
    // Names are HTML-escaped both in data-i18n and in the button text, and an empty name still
    // gets a button. Only the first screen is active; the rest carry inert, and each keeps the
    // default background.
    EXPECT_EQ(body_before_status_bar(page),
        "<div class=\"nav-bar\">"
        "<button class=\"nav-btn active\" onclick=\"switchScreen(0)\" data-screen=\"0\" data-i18n=\"&lt;One&gt; &amp; &#39;two&#39;\">&lt;One&gt; &amp; &#39;two&#39;</button>\n"
        "<button class=\"nav-btn\" onclick=\"switchScreen(1)\" data-screen=\"1\" data-i18n=\"\"></button>\n"
        "<button class=\"nav-btn\" onclick=\"switchScreen(2)\" data-screen=\"2\" data-i18n=\"Third\">Third</button></div>\n"
        "\n"
        "<div class=\"screen active\" tabindex=\"-1\" id=\"screen-0\" style=\"width:100%;height:calc(100vh - 68px);overflow:auto;background:#1e1e2e\">\n\n</div>\n"
        "<div class=\"screen\" inert tabindex=\"-1\" id=\"screen-1\" style=\"width:100%;height:calc(100vh - 68px);overflow:auto;background:#1e1e2e\">\n\n</div>\n"
        "<div class=\"screen\" inert tabindex=\"-1\" id=\"screen-2\" style=\"width:100%;height:calc(100vh - 68px);overflow:auto;background:#1e1e2e\">\n\n</div>\n"
        "\n");
}

TEST(PageTest, BackgroundsAndAccentFallBackEachToTheirOwnColour)
{
    struct ColorCase {
        std::string_view background;
        std::string_view screen;
        std::string_view accent;
    };
    // An accepted colour serves as both the screen background and the accent; a refused one (a
    // named colour, nine digits, non-hex digits or trailing text) gives #1e1e2e for the screen and
    // #2a2a3a for the accent.
    ColorCase const cases[] = {
        { "red", "#1e1e2e", "#2a2a3a" },
        { "#ABCDEF12", "#ABCDEF12", "#ABCDEF12" },
        { "#abc", "#abc", "#abc" },
        { "#123456789", "#1e1e2e", "#2a2a3a" },
        { "#xyz", "#1e1e2e", "#2a2a3a" },
        { "#0f0;x:y", "#1e1e2e", "#2a2a3a" },
    };
    for (auto const& [background, screen, accent] : cases) {
        SCOPED_TRACE(std::string("background: ") + std::string(background));
        ExportRequest request;
        request.screens.push_back(make_screen("A"));
        request.screens.front().backgroundColor = background;
        std::string const page = build_export_html(request);
        EXPECT_EQ(between(page,
                      "id=\"screen-0\" style=\"width:100%;height:calc(100vh - 68px);overflow:auto;background:", "\">"),
            screen);
        EXPECT_EQ(accent_color(page), accent);
    }
    // With no screens at all the accent still gets its default.
    EXPECT_EQ(accent_color(build_export_html({})), "#2a2a3a");
}

TEST(PageTest, DataAttributesCarryTheBindingAndTheRoleOnlyWithAccessControl)
{
    struct RoleCase {
        std::string_view variable;
        std::optional<std::string> required_role;
        bool access;
        std::string_view expected;
    };
    // Without access settings no data-role is written even when a role is set. With them, only
    // "operator" and "supervisor", matched case-sensitively, are kept, and any other role or none
    // gives "viewer". An unbound widget writes no data-bind, leaving a leading space before
    // data-role.
    RoleCase const cases[] = {
        { "v", "operator", false, "data-bind=\"v\"" },
        { "", "supervisor", false, "" },
        { "a\"b&c", std::nullopt, false, "data-bind=\"a&quot;b&amp;c\"" },
        { "v", "operator", true, "data-bind=\"v\" data-role=\"operator\"" },
        { "v", "supervisor", true, "data-bind=\"v\" data-role=\"supervisor\"" },
        { "v", "Operator", true, "data-bind=\"v\" data-role=\"viewer\"" },
        { "v", "none", true, "data-bind=\"v\" data-role=\"viewer\"" },
        { "v", std::nullopt, true, "data-bind=\"v\" data-role=\"viewer\"" },
        { "", "operator", true, " data-role=\"operator\"" },
    };
    for (auto const& [variable, required_role, access, expected] : cases) {
        SCOPED_TRACE(std::string("variable: ") + std::string(variable) + ", role: " + required_role.value_or("(absent)")
            + (access ? ", access" : ""));
        records::HmiWidget widget = make_widget("chart", "c", std::string(variable));
        widget.requiredRole = required_role;
        ExportRequest request;
        request.screens.push_back(make_screen("A", { widget }));
        // A default-built AccessConfig is enough: its presence, not its content, turns roles on.
        if (access)
            request.accessConfig = records::AccessConfig {};
        // The marker ends the chart's inline style, so between returns the attribute text that
        // follows it.
        EXPECT_EQ(between(build_export_html(request), "align-items:center;padding:4px\" ", ">\n"), expected);
    }
}

// The feature blocks lie in their slots whole or not at all. Each expected
// piece comes from the block's own builder with the arguments the page
// must pass, so a flag that is wrongly on or off, a wrong argument or a
// wrong slot shows here.
TEST(PageTest, FeatureBlocksFillTheirSlotsWhenTheirFlagIsSet)
{
    records::AlarmRule const rule { .id = "a1",
        .source = "plc",
        .variableName = "v",
        .severity = "warning",
        .message = "High" };
    records::AccessConfig const access { .operatorPinHash = "op",
        .supervisorPinHash = "",
        .salt = "salt",
        .autoLogoutMinutes = 9 };
    records::TranslationSet const one_language { { "en", { { "A", "A" } } } };
    records::TranslationSet const two_languages { { "en", { { "A", "A" } } }, { "fr", { { "A", "Un" } } } };
    struct FeatureCase {
        std::string_view name;
        std::function<void(ExportRequest&)> configure;
        bool alarms, access, languages, kiosk;
    };
    // The flags list which blocks must appear. A SCADA address alone, even an empty one, turns on
    // the alarm block; one language does not turn on the language block, two do even with an empty
    // default.
    FeatureCase const cases[] = {
        { "nothing", [](ExportRequest&) {}, false, false, false, false },
        { "an alarm rule", [&](ExportRequest& r) { r.alarms = { rule }; }, true, false, false, false },
        { "an empty SCADA address", [](ExportRequest& r) { r.scadaUrl = ""; }, true, false, false, false },
        { "rule and SCADA address",
            [&](ExportRequest& r) {
        r.alarms = { rule };
        r.scadaUrl = "http://127.0.0.1:9100";
    }, true, false, false, false },
        { "access settings", [&](ExportRequest& r) { r.accessConfig = access; }, false, true, false, false },
        { "one language", [&](ExportRequest& r) { r.translations = one_language; }, false, false, false, false },
        { "two languages", [&](ExportRequest& r) { r.translations = two_languages; }, false, false, true, false },
        { "two languages, empty default",
            [&](ExportRequest& r) {
        r.translations = two_languages;
        r.defaultLanguage = "";
    }, false, false, true, false },
        { "kiosk", [](ExportRequest& r) { r.kioskMode = true; }, false, false, false, true },
        { "everything",
            [&](ExportRequest& r) {
        r.alarms = { rule };
        r.scadaUrl = "http://127.0.0.1:9100";
        r.accessConfig = access;
        r.translations = two_languages;
        r.defaultLanguage = "fr";
        r.kioskMode = true;
    }, true, true, true, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ExportRequest request;
        c.configure(request);
        // The language the page is expected to use when defaultLanguage is absent; an empty
        // default stays empty and is passed on as it is.
        std::string const language = request.defaultLanguage.value_or("en");
        std::string const dropdown = c.languages ? render_language_dropdown_html(*request.translations, language) : "";
        std::string const nav_bar = dropdown.empty() ? "" : "<div class=\"nav-bar\">" + dropdown + "</div>";
        std::string const page = build_export_html(request);

        // Each slot keeps its separators when empty, so with no features the region is "\n\n\n\n":
        // nav bar, newline, alarm banner, blank line, PIN modal, newline, connection-lost notice.
        EXPECT_EQ(body_before_status_bar(page),
            nav_bar + "\n" + std::string(c.alarms ? alarm_banner_html() : "") + "\n\n"
                + std::string(c.access ? pin_modal_html() : "") + "\n"
                + std::string(c.kiosk ? connection_lost_html() : ""));
        // The role indicator and the fullscreen button sit at the end of the status bar, after the
        // update-rate text.
        EXPECT_EQ(between(page, "<span id=\"updateRate\">-- ms</span>\n", "\n</div>\n<script>"),
            std::string(c.access ? role_indicator_html() : "") + "\n"
                + std::string(c.kiosk ? fullscreen_button_html() : ""));
        std::string const alarm_script
            = c.alarms ? render_alarm_banner_js(request.alarms, request.scadaUrl.value_or("")) : "";
        std::string const access_script = c.access ? render_auth_js(*request.accessConfig) : "";
        std::string const languages_script = c.languages ? render_i18n_js(*request.translations, language) : "";
        // Scripts follow the order of the markup: alarms, access, languages, kiosk, one newline
        // between each; the alarm script gets an empty SCADA address when none is set.
        EXPECT_EQ(between(page, "// --- Feature-flagged blocks ---\n", "\n</script>"),
            alarm_script + "\n" + access_script + "\n" + languages_script + "\n"
                + std::string(c.kiosk ? kiosk_js() : ""));
    }
}

TEST(PageTest, BindingScriptsFollowTheDispatchTable)
{
    // One bound widget of each type, then the same types unbound, then
    // types outside the table: only the bound text, gauge, chart, slider
    // and indicator add a script, in page order.
    ExportRequest request;
    std::vector<records::HmiWidget> widgets;
    // type is a std::string copy so that type + "-1" concatenates.
    for (std::string type : { "text", "gauge", "chart", "button", "slider", "indicator" })
        widgets.push_back(make_widget(type, type + "-1", type + "-var"));
    for (std::string type : { "text", "gauge", "chart", "button", "slider", "indicator" })
        widgets.push_back(make_widget(type, type + "-2"));
    // "Gauge" and "TEXT" show the table matches type names case-sensitively; the empty type is
    // skipped too.
    for (std::string type : { "Gauge", "label", "TEXT", "" })
        widgets.push_back(make_widget(type, "x", "x-var"));
    request.screens.push_back(make_screen("A", widgets));
    std::string const page = build_export_html(request);

    // The bound button has no script but still counts among the bound
    // widgets, so the slider after it is the fifth.
    std::string expected_bindings = render_text_binding_js("text-var", 0) + render_gauge_js(widgets[1], 1)
        + render_chart_js(widgets[2], 2) + render_slider_binding_js("slider-var", 4)
        + render_indicator_js(widgets[5], 5);
    EXPECT_EQ(testing::widget_bindings(page), expected_bindings);
    // Twelve widget elements: the six types bound and unbound, while the four skipped types leave
    // no element and, as the next line checks, no trace of their variable.
    EXPECT_EQ(occurrences(page, "class=\"widget "), 12u);
    EXPECT_EQ(occurrences(page, "x-var"), 0u);
}

TEST(PageTest, ProjectTextsCannotBreakOutOfTheirPlaces)
{
    // Holds a closing script tag, a new script element, both quotes, a backtick, a backslash and a
    // newline, and goes into the host, ids, variables, labels, a colour, a data type, both screen
    // names and a background.
    std::string const hostile = "</script><script>alert(1)</script>'\"`\\\n";
    ExportRequest request;
    request.plcIp = hostile;
    records::HmiWidget text = make_widget("text", hostile, hostile);
    text.label = hostile;
    text.color = hostile;
    records::HmiWidget button = make_widget("button", hostile, hostile);
    button.label = hostile;
    button.dataType = hostile;
    records::HmiWidget slider = make_widget("slider", hostile, hostile);
    records::HmiWidget gauge = make_widget("gauge", hostile, hostile);
    records::HmiWidget indicator = make_widget("indicator", hostile, hostile);
    records::HmiWidget chart = make_widget("chart", hostile, hostile);
    request.screens.push_back(make_screen(hostile, { text, button, slider, gauge, indicator, chart }));
    request.screens.push_back(make_screen(hostile));
    request.screens.front().backgroundColor = hostile;
    std::string const page = build_export_html(request);

    // The page's own script element is the only one: no field opens or closes another.
    EXPECT_EQ(occurrences(page, "<script"), 1u);
    EXPECT_EQ(occurrences(page, "</script"), 1u);
    // The hostile host is refused as a plain host name, so the status bar shows the default.
    EXPECT_EQ(status_bar_host(page), default_host);
}

TEST(PageTest, EveryPageHasOneStyleOneScriptAndTheInitialStatusTexts)
{
    ExportRequest every_feature;
    // An empty SCADA address and a default AccessConfig still switch their blocks on, so every
    // feature block is in this page.
    every_feature.screens = { make_screen("A"), make_screen("B") };
    every_feature.scadaUrl = "";
    every_feature.accessConfig = records::AccessConfig {};
    every_feature.translations = records::TranslationSet { { "en", {} }, { "de", {} } };
    every_feature.defaultLanguage = "de";
    every_feature.kioskMode = true;
    // An empty request and one with every flag set, so the page frame is checked with the feature
    // blocks both absent and present.
    ExportRequest const requests[] = { {}, every_feature };
    for (auto const& request : requests) {
        std::string const page = build_export_html(request);
        EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"));
        EXPECT_TRUE(page.ends_with("</script>\n</body>\n</html>"));
        EXPECT_EQ(occurrences(page, "<style>"), 1u);
        EXPECT_EQ(occurrences(page, "<script>"), 1u);
        // No carriage returns: line breaks are plain \n throughout.
        EXPECT_EQ(occurrences(page, "\r"), 0u);
        EXPECT_NE(page.find("<span id=\"wsLabel\">Connecting...</span>"), std::string::npos);
        EXPECT_NE(page.find("<span id=\"varCount\">0 variables bound</span>"), std::string::npos);
    }
}

}
}
