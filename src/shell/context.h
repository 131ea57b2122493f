#pragma once

#include "shell/asset_table.h"
#include "shell/config.h"
#include "shell/permission_grant.h"

#include <cstdint>
#include <span>

namespace hmi::shell {

// 32 x 32, 8-bit RGBA, row by row from the top.
struct WindowIcon {
    std::uint32_t width;
    std::uint32_t height;
    std::span<std::uint8_t const> rgba;
};

// Everything the shell is given to run the program. Built once on the
// context thread and read-only afterwards.
struct ApplicationContext {
    ShellConfig config;
    PackageInfo package;
    PermissionGrant grant;
    WindowIcon default_window_icon;
    AssetTable const& assets;
};

// Builds the context from the generated constants; the assets are the
// table the program embeds.
ApplicationContext make_application_context(AssetTable const& assets);

}
