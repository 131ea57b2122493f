/*
 * Holds the grant as a map from command key to its entries, built from rows. Admission looks up
 * the key and admits when any entry fits the caller's origin and window label. The map keeps keys
 * ordered, so keys() returns them sorted.
 */
#include "shell/permission_grant.h"

#include "shell/config_data.h"

#include <algorithm>
#include <numeric>

namespace hmi::shell {

namespace {

bool entry_matches(GrantEntry const& entry, Caller const& caller)
{
    // A local entry refuses every origin other than the application's assets; entries of other
    // contexts pass this check and depend on the window label alone.
    if (entry.context == ExecutionContext::Local && caller.origin != PageOrigin::ApplicationAssets)
        return false;
    return window_pattern_matches(entry.window_pattern, caller.window_label);
}

}

PermissionGrant PermissionGrant::from_rows(std::span<GrantRow const> rows)
{
    PermissionGrant grant;
    for (auto const& row : rows)
        grant.m_entries[std::string(row.key)].push_back({ row.context, std::string(row.window_pattern) });
    return grant;
}

PermissionGrant PermissionGrant::built_in()
{
    return from_rows(config_data::grant_rows);
}

Admission PermissionGrant::admit(std::string_view key, Caller const& caller) const
{
    auto const* entries = entries_for(key);
    // An unknown key is refused without looking at the caller.
    if (!entries)
        return Admission::Refused;
    bool const any
        = std::ranges::any_of(*entries, [&](GrantEntry const& entry) { return entry_matches(entry, caller); });
    return any ? Admission::Admitted : Admission::Refused;
}

std::size_t PermissionGrant::entry_count() const
{
    return std::accumulate(m_entries.begin(), m_entries.end(), std::size_t { 0 },
        [](std::size_t total, auto const& pair) { return total + pair.second.size(); });
}

std::vector<GrantEntry> const* PermissionGrant::entries_for(std::string_view key) const
{
    // The transparent comparator lets a string_view be looked up without building a string.
    auto const found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : &found->second;
}

std::vector<std::string> PermissionGrant::keys() const
{
    std::vector<std::string> keys;
    for (auto const& [key, entries] : m_entries)
        keys.push_back(key);
    return keys;
}

bool window_pattern_matches(std::string_view pattern, std::string_view label)
{
    // Matching is exact and case-sensitive; no character in a pattern has a special meaning.
    return pattern == label;
}

std::string command_not_allowed_text(std::string_view name)
{
    return "Command " + std::string(name) + " not allowed";
}

}
