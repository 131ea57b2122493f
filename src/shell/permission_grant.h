#pragma once

#include "shell/caller.h"
#include "shell/config_types.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hmi::shell {

struct GrantEntry {
    ExecutionContext context;
    std::string window_pattern;
};

enum class Admission { Admitted, Refused };

// The plug-in commands the pages may call, keyed "plugin:NAME|COMMAND",
// resolved at build time from config/capabilities. Nothing is denied and no
// command carries a scope.
class PermissionGrant {
public:
    static PermissionGrant from_rows(std::span<GrantRow const> rows);
    // The program's grant, from the generated constants.
    static PermissionGrant built_in();

    // A call is admitted when the key is granted and one of its entries
    // matches the caller: a local entry needs a page of the application's
    // own assets, and the window pattern must match the caller's label.
    Admission admit(std::string_view key, Caller const& caller) const;

    std::size_t key_count() const { return m_entries.size(); }
    std::size_t entry_count() const;
    std::vector<GrantEntry> const* entries_for(std::string_view key) const;
    std::vector<std::string> keys() const;

private:
    std::map<std::string, std::vector<GrantEntry>, std::less<>> m_entries;
};

// A window pattern names one window by its label.
bool window_pattern_matches(std::string_view pattern, std::string_view label);

std::string command_not_allowed_text(std::string_view name);

}
