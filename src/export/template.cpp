/*
 * Fills "{{NAME}}" placeholders by scanning the template once from left to right and copying the
 * text between them, so inserted values are never scanned again.
 */
#include "export/template.h"

#include <cassert>

namespace hmi::exporter {

std::string fill_template(std::string_view text, std::initializer_list<TemplateParameter> parameters)
{
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (true) {
        std::size_t const open = text.find("{{", position);
        if (open == std::string_view::npos)
            break;
        // An opening pair with no closing pair after it ends the scan, and the rest of the text,
        // braces included, is copied as it stands.
        std::size_t const close = text.find("}}", open + 2);
        if (close == std::string_view::npos)
            break;
        std::string_view const name = text.substr(open + 2, close - open - 2);
        TemplateParameter const* match = nullptr;
        for (auto const& parameter : parameters) {
            // There is no break here, so when two parameters share a name the last one in the list
            // wins.
            if (parameter.name == name)
                match = &parameter;
        }
        assert(match && "template placeholder without a parameter");
        out.append(text.substr(position, open - position));
        // With assertions off, an unknown placeholder is copied back unchanged, braces included.
        out.append(match ? match->value : text.substr(open, close + 2 - open));
        position = close + 2;
    }
    out.append(text.substr(position));
    return out;
}

}
