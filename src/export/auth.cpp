#include "export/auth.h"

namespace hmi::exporter {

std::string_view pin_modal_html() { return {}; }
std::string_view role_indicator_html() { return {}; }
std::string render_auth_js(records::AccessConfig const&) { return {}; }

}
