#pragma once

#include "shell/asset_table.h"

namespace hmi::shell {

// The designer page, made into a table at build time from web/dist.
AssetTable const& designer_asset_table();

}
