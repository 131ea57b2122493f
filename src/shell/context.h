#pragma once

#include "shell/asset_table.h"
#include "shell/config.h"
#include "shell/permission_grant.h"

#include <cstdint>
#include <span>
#include <string>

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
    // A file of authorities the updater trusts for HTTPS instead of the
    // system's; empty, as the program leaves it, for the system's. Tests name
    // the certificate of an update server of their own on loopback.
    std::string update_certificate_authority = {};
};

// Builds the context from the generated constants; the assets are the
// table the program embeds.
ApplicationContext make_application_context(AssetTable const& assets);

}
