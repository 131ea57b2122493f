#pragma once

#include "commands/call.h"
#include "commands/http_transfer_loop.h"

namespace hmi::commands {

// deploy_to_rpi5 {ip, port, html} and deploy_to_esp32 {ip, html}: task
// bodies, run on a task worker. Each reads its arguments there and hands the
// POST of the page to the device's /api/deploy to start_transfer; the call
// is settled when the exchange ends.
void deploy_to_rpi5(CommandCall call, TransferStarter const& start_transfer);
void deploy_to_esp32(CommandCall call, TransferStarter const& start_transfer);

}
