#pragma once

#include "json/value.h"
#include "shell/config_types.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hmi::shell {

struct WindowConfig {
    std::string label;
    std::string url;
    std::string title;
    std::uint32_t width;
    std::uint32_t height;
};

// The program's own settings, made from the constants generated from
// config/app.json. Every security setting other than the policy is the
// shell's default.
struct ShellConfig {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<WindowConfig> windows;
    std::string content_security_policy;
    std::string development_url;
    std::string frontend_dist;
    std::vector<std::string> bundle_icons;
    // Keyed by plug-in name; each plug-in gets its own entry at installation.
    json::Object plugin_settings;
};

struct SemanticVersion {
    std::uint64_t major;
    std::uint64_t minor;
    std::uint64_t patch;
};

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::vector<std::string> authors;
    std::string description;
    std::string executable;
};

ShellConfig make_shell_config();
PackageInfo make_package_info();

// The bundle property list and the standard permission manifests, carried
// as they were generated.
std::span<BundleProperty const> bundle_properties();
std::span<ManifestConstant const> permission_manifests();

// The settings of one plug-in, or null when it has none.
json::Value plugin_settings_for(ShellConfig const& config, std::string_view plugin);

}
