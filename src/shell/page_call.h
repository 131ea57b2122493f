#pragma once

#include "json/value.h"
#include "shell/caller.h"
#include "shell/top_frame_secret.h"

#include <expected>
#include <string>
#include <string_view>

namespace hmi::shell {

// The member under which the top frame's transport adds its secret to each
// call {cmd, args}.
inline constexpr std::string_view frame_secret_key = "frameSecret";

struct PageCall {
    std::string name;
    json::Value arguments;
    FrameKind frame;
};

// Reads one message of the page transport. A call whose secret `secret`
// admits comes from the top frame (and may retire the secret before, see
// TopFrameSecret::admit); every other call, with a stale, wrong or missing
// secret, is a sub-frame's. The secret is not passed on.
std::expected<PageCall, std::string> read_page_call(json::Value const& message, TopFrameSecret& secret);

}
