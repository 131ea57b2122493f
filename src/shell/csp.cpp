/*
 * Rebuilds a Content-Security-Policy by splitting it on semicolons into trimmed, non-empty
 * directives and joining them again with "; ". Every script-src directive gets the table's hashes
 * and then the page's hashes appended.
 */
#include "shell/csp.h"

#include <vector>

namespace hmi::shell {

namespace {

std::string_view trimmed(std::string_view text)
{
    auto const first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    auto const last = text.find_last_not_of(" \t");
    // For example, " a b " has first 1 and last 3, so substr(1, 3) gives "a b".
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> directives_of(std::string_view policy)
{
    std::vector<std::string_view> directives;
    while (!policy.empty()) {
        // On the last directive end is npos and substr takes the rest. Empty pieces, such as those
        // between ";;", are dropped.
        auto const end = policy.find(';');
        auto const directive = trimmed(policy.substr(0, end));
        if (!directive.empty())
            directives.push_back(directive);
        if (end == std::string_view::npos)
            break;
        policy.remove_prefix(end + 1);
    }
    return directives;
}

bool is_script_src(std::string_view directive)
{
    // The trailing space keeps a directive such as "script-src-elem" from matching.
    return directive == "script-src" || directive.starts_with("script-src ");
}

}

std::string policy_with_script_hashes(std::string_view policy, std::span<std::string_view const> table_hashes,
    std::span<std::string_view const> page_hashes)
{
    std::string out;
    for (auto const directive : directives_of(policy)) {
        if (!out.empty())
            out += "; ";
        out += directive;
        if (!is_script_src(directive))
            continue;
        for (auto const hash : table_hashes)
            out += " " + std::string(hash);
        for (auto const hash : page_hashes)
            out += " " + std::string(hash);
    }
    return out;
}

}
