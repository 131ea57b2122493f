#include "export/i18n.h"

namespace hmi::exporter {

std::string render_language_dropdown_html(records::TranslationSet const&, std::string_view) { return {}; }
std::string render_i18n_js(records::TranslationSet const&, std::string_view) { return {}; }

}
