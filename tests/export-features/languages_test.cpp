/*
 * Checks the language parts of an export page. The dropdown from render_language_dropdown_html is
 * compared whole against markup built in the order the translation set yields its codes. The
 * script from render_i18n_js is checked for how the translations and the default language are
 * embedded, and for the call that applies that language.
 */
#include "export/i18n.h"

#include <gtest/gtest.h>

namespace hmi::exporter {
namespace {

constexpr std::string_view select_open
    = "<select id=\"lang-select\" onchange=\"switchLanguage(this.value)\" style=\"background:#2a2a3a;color:#ccc;border:1px solid #444;border-radius:3px;padding:2px 4px;font-size:11px;margin-left:auto\">";

// The options in whatever order the set yields them.
std::string expected_select(records::TranslationSet const& set,
    std::vector<std::pair<std::string, std::string>> const& options)
{
    // The expected markup follows the set's iteration order; a code in the set with no listed
    // option adds nothing.
    std::string out(select_open);
    for (auto const& entry : set) {
        for (auto const& [code, option] : options) {
            if (code == entry.first)
                out += option;
        }
    }
    return out + "</select>";
}

// With fewer than two languages there is nothing to choose from, so no markup at all, even when
// the default is the only language.
TEST(LanguageSelector, NeedsTwoLanguages)
{
    EXPECT_EQ(render_language_dropdown_html({}, "en"), "");
    EXPECT_EQ(render_language_dropdown_html({ { "en", { { "A", "B" } } } }, "en"), "");
}

// The label is the code in capitals, and selected is given only on an exact match, so "ID" selects
// nothing. A double quote and an ampersand become &quot; and &amp; in both the value and the
// label. The multi-byte code keeps its own text as the value, while its label comes out as
// STRASSE, two letters longer.
TEST(LanguageSelector, OptionsShowCapitalCodesAndSelectTheDefaultExactly)
{
    struct Case {
        std::string_view name;
        records::TranslationSet set;
        std::string default_language;
        std::vector<std::pair<std::string, std::string>> options;
    };
    Case const cases[] = {
        { "default among the set", { { "de", {} }, { "id", {} } }, "id",
            { { "de", "<option value=\"de\">DE</option>" }, { "id", "<option value=\"id\" selected>ID</option>" } } },
        { "default in other letter case", { { "de", {} }, { "id", {} } }, "ID",
            { { "de", "<option value=\"de\">DE</option>" }, { "id", "<option value=\"id\">ID</option>" } } },
        { "full case mapping and escaping",
            { { "stra\xC3\x9F"
                "e",
                  {} },
                { "a\"&b", {} } },
            "a\"&b",
            { { "stra\xC3\x9F"
                "e",
                  "<option value=\"stra\xC3\x9F"
                  "e\">STRASSE</option>" },
                { "a\"&b", "<option value=\"a&quot;&amp;b\" selected>A&quot;&amp;B</option>" } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render_language_dropdown_html(c.set, c.default_language), expected_select(c.set, c.options));
    }
}

TEST(LanguagesScript, TranslationsAreScriptSafeJsonAndTheDefaultIsApplied)
{
    records::TranslationSet const set { { "de", { { "A & <B>", "</script>\"\n" } } } };
    std::string const script = render_i18n_js(set, "x\"</y>");
    EXPECT_TRUE(script.starts_with(
        "// --- Languages ---\n"
        R"(var TRANSLATIONS = JSON.parse("{\"de\":{\"A & \\u003cB\\u003e\":\"\\u003c/script\\u003e\\\"\\n\"}}");)"
        "\n"
        "var currentLang = \"x\\\"\\x3c/y\\x3e\";\n"))
        << script.substr(0, 200);
    EXPECT_TRUE(script.ends_with("\nswitchLanguage(currentLang);"));
}

}
}
