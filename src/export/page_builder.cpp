#include "export/page_builder.h"

#include "export/alarm.h"
#include "export/auth.h"
#include "export/embedded_piece.h"
#include "export/escape.h"
#include "export/i18n.h"
#include "export/kiosk.h"
#include "export/number_text.h"
#include "export/runtime_script.h"
#include "export/template.h"
#include "export/templates.h"
#include "export/widgets.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace hmi::exporter {

namespace {

using records::ExportRequest;
using records::HmiScreen;
using records::HmiWidget;

constexpr std::string_view default_plc_host = "192.168.1.100";
constexpr std::size_t max_plc_host_bytes = 255;
constexpr std::string_view screen_background_fallback = "#1e1e2e";
constexpr std::string_view accent_color_fallback = "#2a2a3a";
constexpr std::string_view default_language = "en";
// A rough size of one widget's markup and binding script, to reserve the
// page's pieces once instead of growing them widget by widget.
constexpr std::size_t widget_text_estimate = 1200;

bool is_host_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
        || c == ':' || c == '-';
}

bool has_only_host_characters(std::string_view text)
{
    return std::ranges::all_of(text, is_host_character);
}

// The PLC address goes into the WebSocket address and the status bar; an
// address that could be anything but a host name, an IP address or either
// with a port falls back to the default.
std::string_view plc_host(std::string_view plc_ip)
{
    std::string_view const candidate = plc_ip.empty() ? default_plc_host : plc_ip;
    if (candidate.size() > max_plc_host_bytes)
        return default_plc_host;
    if (candidate.find("..") != std::string_view::npos)
        return default_plc_host;
    if (!has_only_host_characters(candidate))
        return default_plc_host;
    return candidate;
}

struct FeatureFlags {
    bool alarms = false;
    bool access = false;
    bool languages = false;
    bool kiosk = false;
};

FeatureFlags feature_flags(ExportRequest const& request)
{
    return {
        .alarms = !request.alarms.empty() || request.scadaUrl.has_value(),
        .access = request.accessConfig.has_value(),
        .languages = request.translations.has_value() && request.translations->size() >= 2,
        .kiosk = request.kioskMode,
    };
}

// Only the exact role words lift a widget above the viewer.
std::string_view widget_role(std::optional<std::string> const& required_role)
{
    if (required_role == "supervisor")
        return "supervisor";
    if (required_role == "operator")
        return "operator";
    return "viewer";
}

std::string data_attributes(HmiWidget const& widget, bool access)
{
    std::string text;
    if (!widget.variableName.empty()) {
        text += "data-bind=\"";
        text += html_escape(widget.variableName);
        text += '"';
    }
    if (access) {
        text += " data-role=\"";
        text += widget_role(widget.requiredRole);
        text += '"';
    }
    return text;
}

std::string text_binding_js(HmiWidget const& widget, std::size_t widget_position)
{
    return render_text_binding_js(js_escape(widget.variableName), widget_position);
}

std::string slider_binding_js(HmiWidget const& widget, std::size_t widget_position)
{
    return render_slider_binding_js(js_escape(widget.variableName), widget_position);
}

struct WidgetKind {
    std::string_view type;
    std::string (*markup)(HmiWidget const&, std::string_view);
    // Null for a widget that never follows PLC values.
    std::string (*binding)(HmiWidget const&, std::size_t widget_position);
};

constexpr std::array widget_kinds {
    WidgetKind { "text", render_text_html, text_binding_js },
    WidgetKind { "gauge", render_gauge_html, render_gauge_js },
    WidgetKind { "chart", render_chart_html, render_chart_js },
    WidgetKind { "button", render_button_html, nullptr },
    WidgetKind { "slider", render_slider_html, slider_binding_js },
    WidgetKind { "indicator", render_indicator_html, render_indicator_js },
};

// The type is compared whole and with its letter case, so "Gauge" is no
// gauge.
WidgetKind const* find_widget_kind(std::string_view type)
{
    for (auto const& kind : widget_kinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

// bound_widgets counts the widgets given a data-bind attribute so far, which
// is the position by which the page's binding script finds this one.
void append_widget(std::string& markup, std::string& bindings, std::size_t& bound_widgets, HmiWidget const& widget,
    bool access)
{
    WidgetKind const* kind = find_widget_kind(widget.type);
    if (!kind)
        return;
    markup += kind->markup(widget, data_attributes(widget, access));
    if (widget.variableName.empty())
        return;
    if (kind->binding)
        bindings += kind->binding(widget, bound_widgets);
    ++bound_widgets;
}

void append_navigation_button(std::string& buttons, std::size_t index, HmiScreen const& screen)
{
    std::string const position = integer_text(static_cast<std::int64_t>(index));
    std::string const name = html_escape(screen.name);
    if (index > 0)
        buttons += '\n';
    buttons += index == 0 ? "<button class=\"nav-btn active\"" : "<button class=\"nav-btn\"";
    buttons += " onclick=\"switchScreen(";
    buttons += position;
    buttons += ")\" data-screen=\"";
    buttons += position;
    buttons += "\" data-i18n=\"";
    buttons += name;
    buttons += "\">";
    buttons += name;
    buttons += "</button>";
}

// Every screen lies over the others below the navigation bar (the .screen
// rule places them); only the active one is seen and takes input. The
// others are inert from the start, so none of their controls can be focused
// or operated, not even before the script runs. A screen takes the focus
// (never by Tab) when it is switched to.
void append_screen_element(std::string& screens, std::size_t index, HmiScreen const& screen, std::string_view widgets)
{
    if (index > 0)
        screens += '\n';
    screens += index == 0 ? "<div class=\"screen active\"" : "<div class=\"screen\" inert";
    screens += " tabindex=\"-1\" id=\"screen-";
    screens += integer_text(static_cast<std::int64_t>(index));
    screens += "\" style=\"width:100%;height:calc(100vh - 68px);overflow:auto;background:";
    screens += safe_color(screen.backgroundColor, screen_background_fallback);
    screens += "\">\n";
    screens += widgets;
    screens += "\n</div>";
}

std::size_t widget_count(ExportRequest const& request)
{
    std::size_t count = 0;
    for (auto const& screen : request.screens)
        count += screen.widgets.size();
    return count;
}

struct ScreenPieces {
    std::string navigation_buttons;
    std::string screen_elements;
    std::string widget_bindings;
};

ScreenPieces render_screens(ExportRequest const& request, bool access)
{
    ScreenPieces pieces;
    std::size_t const widgets = widget_count(request);
    pieces.screen_elements.reserve(widgets * widget_text_estimate);
    pieces.widget_bindings.reserve(widgets * widget_text_estimate / 2);
    std::string widget_markup;
    std::size_t bound_widgets = 0;
    for (std::size_t index = 0; index < request.screens.size(); ++index) {
        HmiScreen const& screen = request.screens[index];
        append_navigation_button(pieces.navigation_buttons, index, screen);
        widget_markup.clear();
        for (auto const& widget : screen.widgets)
            append_widget(widget_markup, pieces.widget_bindings, bound_widgets, widget, access);
        append_screen_element(pieces.screen_elements, index, screen, widget_markup);
    }
    return pieces;
}

// With one screen there is nothing to switch to, so the bar shows only the
// language selector, and no bar at all without one.
std::string navigation_bar(std::size_t screen_count, std::string_view buttons, std::string_view dropdown)
{
    std::string content;
    if (screen_count >= 2)
        content += buttons;
    content += dropdown;
    if (content.empty())
        return {};
    return "<div class=\"nav-bar\">" + content + "</div>";
}

std::string_view accent_color(ExportRequest const& request)
{
    if (request.screens.empty())
        return accent_color_fallback;
    return safe_color(request.screens.front().backgroundColor, accent_color_fallback);
}

}

std::string build_export_html(ExportRequest const& request)
{
    // 1. PLC host, 2. feature flags.
    std::string_view const host = plc_host(request.plcIp);
    FeatureFlags const flags = feature_flags(request);
    std::string_view const language
        = request.defaultLanguage ? std::string_view(*request.defaultLanguage) : default_language;

    // 3. Screens: navigation buttons, widget markup and binding scripts.
    ScreenPieces const screens = render_screens(request, flags.access);

    // Each feature flag is set only where the request holds that feature's
    // part, so the parts below are read without a check of their own.
    // NOLINTBEGIN(bugprone-unchecked-optional-access)

    // 4. and 5. Language dropdown and navigation bar.
    std::string const dropdown
        = flags.languages ? render_language_dropdown_html(*request.translations, language) : std::string();
    std::string const nav_bar = navigation_bar(request.screens.size(), screens.navigation_buttons, dropdown);
    std::string_view const nav_height = nav_bar.empty() ? "0" : "40";

    // 6. Feature blocks, each whole or not at all.
    std::string const alarm_script
        = flags.alarms ? render_alarm_banner_js(request.alarms, request.scadaUrl.value_or("")) : std::string();
    std::string const access_script = flags.access ? render_auth_js(*request.accessConfig) : std::string();
    std::string const languages_script
        = flags.languages ? render_i18n_js(*request.translations, language) : std::string();
    // NOLINTEND(bugprone-unchecked-optional-access)

    // 7. Runtime script and status-bar address, 8. accent colour, 9. page.
    std::string const runtime_script = render_runtime_script(js_escape(host));
    return fill_template(embedded_piece(templates::page_html),
        {
            { "ACCENT_COLOR", accent_color(request) },
            { "NAV_HEIGHT", nav_height },
            { "NAV_BAR", nav_bar },
            { "ALARM_BANNER", flags.alarms ? alarm_banner_html() : std::string_view() },
            { "SCREENS", screens.screen_elements },
            { "PIN_MODAL", flags.access ? pin_modal_html() : std::string_view() },
            { "CONNECTION_LOST", flags.kiosk ? connection_lost_html() : std::string_view() },
            { "PLC_HOST", html_escape(host) },
            { "ROLE_INDICATOR", flags.access ? role_indicator_html() : std::string_view() },
            { "FULLSCREEN_BUTTON", flags.kiosk ? fullscreen_button_html() : std::string_view() },
            { "WIDGET_BINDINGS", screens.widget_bindings },
            { "RUNTIME_SCRIPT", runtime_script },
            { "ALARM_SCRIPT", alarm_script },
            { "ACCESS_SCRIPT", access_script },
            { "LANGUAGES_SCRIPT", languages_script },
            { "KIOSK_SCRIPT", flags.kiosk ? kiosk_js() : std::string_view() },
        });
}

}
