/*
 * Assembles the application context from generated constants and the built-in grant; the assets
 * are held by reference, so they must outlive the context.
 */
#include "shell/context.h"

#include "shell/icon_data.h"

namespace hmi::shell {

ApplicationContext make_application_context(AssetTable const& assets)
{
    return {
        make_shell_config(),
        make_package_info(),
        PermissionGrant::built_in(),
        { icon_data::window_icon_width, icon_data::window_icon_height, icon_data::window_icon_rgba },
        assets,
    };
}

}
