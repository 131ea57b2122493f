#pragma once

#include "records/records.h"

#include <string>
#include <string_view>

namespace hmi::exporter {

// The language selector, or the empty text with fewer than two languages.
std::string render_language_dropdown_html(records::TranslationSet const& translations,
    std::string_view default_language);
std::string render_i18n_js(records::TranslationSet const& translations, std::string_view default_language);

}
