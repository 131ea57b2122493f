/*
 * Returns the fixed PIN keypad and role indicator markup, and fills the auth script template with
 * the two PIN hashes, the salt and the auto-logout minutes.
 */
#include "export/auth.h"

#include "export/embedded_piece.h"
#include "export/escape.h"
#include "export/number_text.h"
#include "export/template.h"
#include "export/templates.h"

namespace hmi::exporter {

std::string_view pin_modal_html()
{
    return embedded_piece(templates::pin_modal_html);
}

std::string_view role_indicator_html()
{
    return embedded_piece(templates::role_indicator_html);
}

// The values go in unchecked: the page compares texts and never shows them.
std::string render_auth_js(records::AccessConfig const& access)
{
    // Each text goes through js_escape, so a quote, backslash or "<" in it cannot end its string
    // literal or the script element.
    return fill_template(embedded_piece(templates::auth_js),
        {
            { "OPERATOR_PIN_HASH", js_escape(access.operatorPinHash) },
            { "SUPERVISOR_PIN_HASH", js_escape(access.supervisorPinHash) },
            { "SALT", js_escape(access.salt) },
            { "AUTO_LOGOUT_MINUTES", integer_text(access.autoLogoutMinutes) },
        });
}

}
