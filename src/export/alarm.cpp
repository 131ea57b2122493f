#include "export/alarm.h"

#include "export/embedded_piece.h"
#include "export/escape.h"
#include "export/template.h"
#include "export/templates.h"
#include "records/write.h"

namespace hmi::exporter {

namespace {

// "http://" and the loopback host name, no port and no path: the address
// a project gets when it names no usable service, and the one that means
// the page does not poll.
constexpr std::string_view scada_fallback = "http://localhost";

constexpr std::string_view polling_line = "setInterval(connectSCADAAlarms, 5000); connectSCADAAlarms();";

// Only lower-case http and https, and none of the characters that could
// end the address text or the markup around the script.
bool is_usable_scada_url(std::string_view url)
{
    if (!url.starts_with("http://") && !url.starts_with("https://"))
        return false;
    return url.find_first_of("\"'<>\\") == std::string_view::npos;
}

std::string_view scada_base(std::string_view scada_url)
{
    return is_usable_scada_url(scada_url) ? scada_url : scada_fallback;
}

}

std::string_view alarm_banner_html()
{
    return embedded_piece(templates::alarm_banner_html);
}

std::string render_alarm_banner_js(std::vector<records::AlarmRule> const& alarms, std::string_view scada_url)
{
    std::string_view const base = scada_base(scada_url);
    bool const polls = base != scada_fallback;
    std::string const scada_client = polls
        ? fill_template(embedded_piece(templates::alarm_scada_js), { { "SCADA_BASE", js_escape(base) } })
        : std::string("var scadaAlarms = [];");
    std::string script = fill_template(embedded_piece(templates::alarm_js),
        {
            { "ALARM_RULES", json_for_script(records::write_alarm_rules(alarms)) },
            { "SCADA_CLIENT", scada_client },
        });
    if (polls) {
        script += '\n';
        script += polling_line;
    }
    return script;
}

}
