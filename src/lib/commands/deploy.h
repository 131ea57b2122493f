#pragma once

#include "commands/call.h"

namespace hmi::commands {

// deploy_to_rpi5 {ip, port, html} and deploy_to_esp32 {ip, html}: task
// bodies run on a worker of the asynchronous runtime. Each reads its
// arguments there, POSTs the page to the device's /api/deploy and settles
// the call when the exchange ends.
void deploy_to_rpi5(CommandCall call);
void deploy_to_esp32(CommandCall call);

}
