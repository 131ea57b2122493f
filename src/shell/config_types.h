#pragma once

// The shapes of the configuration constants that tools/embed-config writes
// from config/ at build time. Only constant data lives here, so the
// generated header can be included anywhere without running code.

#include <cstdint>
#include <span>
#include <string_view>

namespace hmi::shell {

struct WindowConstants {
    std::string_view label;
    std::string_view url;
    std::string_view title;
    std::uint32_t width;
    std::uint32_t height;
};

struct BundleProperty {
    std::string_view key;
    std::string_view value;
};

// A permission of a manifest: its full identifier ("dialog:allow-open")
// and the commands it allows.
struct PermissionConstant {
    std::string_view identifier;
    std::span<std::string_view const> commands;
};

// A named set of a manifest ("core:app:default") and the permissions or
// sets it stands for.
struct PermissionSetConstant {
    std::string_view identifier;
    std::span<std::string_view const> members;
};

struct ManifestConstant {
    std::string_view identifier;
    std::span<PermissionConstant const> permissions;
    std::span<PermissionSetConstant const> sets;
};

enum class ExecutionContext { Local, Remote };

// One resolved grant entry: the command key, where the calling page must
// come from, and the window label pattern it must match.
struct GrantRow {
    std::string_view key;
    ExecutionContext context;
    std::string_view window_pattern;
};

}
