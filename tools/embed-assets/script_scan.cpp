/*
 * Finds the script elements of an HTML page by a case-insensitive text scan, and returns either
 * the bodies of those without a src attribute or the src values of those that have one.
 */
#include "script_scan.h"

#include <algorithm>
#include <cctype>

namespace hmi::embed_assets {

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    // tolower maps each byte to one byte, so offsets in the lowered copy match offsets in the
    // original text.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct ScriptElement {
    std::string_view tag;
    std::string_view content;
};

// A plain scan is enough here: the page is the output of our own build, not
// outside input, and Vite writes its script elements in one simple form.
std::vector<ScriptElement> script_elements_of(std::string_view html)
{
    // Searches run on the lowered copy so "<SCRIPT" matches, while the slices returned come from
    // the original html.
    std::string const lower = lowered(html);
    std::vector<ScriptElement> elements;
    std::size_t position = 0;
    while ((position = lower.find("<script", position)) != std::string::npos) {
        auto const tag_end = lower.find('>', position);
        if (tag_end == std::string::npos)
            break;
        auto const close = lower.find("</script", tag_end);
        if (close == std::string::npos)
            break;
        // The tag runs from "<script" through the first '>', and the content runs from there up to
        // "</script".
        elements.push_back(
            { html.substr(position, tag_end + 1 - position), html.substr(tag_end + 1, close - tag_end - 1) });
        // The next search starts at the closing tag, so a script's content is never scanned again
        // as a new element.
        position = close;
    }
    return elements;
}

std::string attribute_value(std::string_view tag, std::string_view name)
{
    std::string const lower = lowered(tag);
    // The attribute must be preceded by a space and followed directly by '='; for example, in
    // <script type="module" src="/a.js">, " src=" is found.
    auto at = lower.find(" " + std::string(name) + "=");
    if (at == std::string::npos)
        return {};
    // Steps past the space, the name and '=' (3 + 2 for "src"), landing on the first character of
    // the value.
    at += name.size() + 2;
    char const quote = tag[at];
    if (quote != '"' && quote != '\'')
        return std::string(tag.substr(at, tag.find_first_of(" >", at) - at));
    auto const end = tag.find(quote, at + 1);
    return std::string(tag.substr(at + 1, end - at - 1));
}

}

std::vector<std::string> inline_scripts_of(std::string_view html)
{
    std::vector<std::string> scripts;
    for (auto const& element : script_elements_of(html)) {
        // Elements with a src attribute, and those with nothing between the tags, are left out.
        if (attribute_value(element.tag, "src").empty() && !element.content.empty())
            scripts.emplace_back(element.content);
    }
    return scripts;
}

std::vector<std::string> script_sources_of(std::string_view html)
{
    std::vector<std::string> sources;
    for (auto const& element : script_elements_of(html)) {
        auto source = attribute_value(element.tag, "src");
        if (!source.empty())
            sources.push_back(std::move(source));
    }
    return sources;
}

}
