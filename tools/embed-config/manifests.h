#pragma once

#include <expected>
#include <string>
#include <vector>

namespace hmi::embed_config {

// A permission manifest of config/permissions: the module's identifier
// ("core:app", "dialog"), the plug-in name its commands are called under
// ("app", "dialog"), its commands (each allowed by "allow-NAME" with "_"
// written "-") and its named sets. A set member without ":" names a
// permission or set of the same manifest.
struct Manifest {
    std::string identifier;
    std::string plugin;
    std::vector<std::string> commands;
    std::vector<std::pair<std::string, std::vector<std::string>>> sets;
};

// What config/capabilities grants one window: permission and set
// identifiers, for pages of the application's own assets when local.
struct Capability {
    std::string identifier;
    bool local = true;
    std::vector<std::string> windows;
    std::vector<std::string> permissions;
};

struct ResolvedEntry {
    std::string key;
    bool local;
    std::string window_pattern;
};

std::string permission_identifier_for(std::string const& command);

std::expected<Manifest, std::string> read_manifest(std::string const& text);
std::expected<Capability, std::string> read_capability(std::string const& text);

// Expands every permission of each capability down to its commands, in the
// order they are listed, one entry per command met; a command granted twice
// gets two entries.
std::expected<std::vector<ResolvedEntry>, std::string> resolve_grant(std::vector<Manifest> const& manifests,
    std::vector<Capability> const& capabilities);

}
