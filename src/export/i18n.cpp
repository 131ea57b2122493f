#include "export/i18n.h"

#include "export/embedded_piece.h"
#include "export/escape.h"
#include "export/template.h"
#include "export/templates.h"
#include "json/writer.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace hmi::exporter {

namespace {

// Language codes are shown in capitals by full Unicode case mapping, which
// may lengthen a text ("ß" becomes "SS"), so it is left to ICU.
std::string upper_case(std::string_view text)
{
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// Both levels in the order the maps yield them; the page looks texts up
// by key, so no order is needed.
std::string translations_json(records::TranslationSet const& translations)
{
    std::string out = "{";
    bool first_language = true;
    for (auto const& [language, texts] : translations) {
        if (!first_language)
            out += ',';
        first_language = false;
        json::append_quoted(out, language);
        out += ":{";
        bool first_text = true;
        for (auto const& [source, translated] : texts) {
            if (!first_text)
                out += ',';
            first_text = false;
            json::append_quoted(out, source);
            out += ':';
            json::append_quoted(out, translated);
        }
        out += '}';
    }
    out += '}';
    return out;
}

std::string language_option_html(std::string_view code, std::string_view default_language)
{
    std::string out = "<option value=\"";
    out += html_escape(code);
    out += '"';
    if (code == default_language)
        out += " selected";
    out += '>';
    out += html_escape(upper_case(code));
    out += "</option>";
    return out;
}

}

std::string render_language_dropdown_html(records::TranslationSet const& translations,
    std::string_view default_language)
{
    if (translations.size() < 2)
        return {};
    std::string out
        = "<select id=\"lang-select\" onchange=\"switchLanguage(this.value)\" "
          "style=\"background:#2a2a3a;color:#ccc;border:1px solid #444;border-radius:3px;padding:2px 4px;font-size:11px;margin-left:auto\">";
    for (auto const& entry : translations)
        out += language_option_html(entry.first, default_language);
    out += "</select>";
    return out;
}

// The set reaches the page as JSON text in a string that the page parses:
// in an object literal a language or a source text "__proto__" would set
// the object's prototype instead of becoming a key.
std::string render_i18n_js(records::TranslationSet const& translations, std::string_view default_language)
{
    return fill_template(embedded_piece(templates::i18n_js),
        {
            { "TRANSLATIONS", js_escape(json_for_script(translations_json(translations))) },
            { "CURRENT_LANG", js_escape(default_language) },
        });
}

}
