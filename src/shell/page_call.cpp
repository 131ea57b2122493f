/*
 * Parses one transport message into a call name, its arguments and a frame kind. The frame is Main
 * only when the message's secret member is a string that the current secret admits.
 */
#include "shell/page_call.h"

namespace hmi::shell {

namespace {

FrameKind frame_of(json::Object const& message, TopFrameSecret& secret)
{
    json::Value const* offered = json::find_member(message, frame_secret_key);
    if (offered && offered->is_string() && secret.admit(offered->as_string()))
        return FrameKind::Main;
    return FrameKind::Sub;
}

}

std::expected<PageCall, std::string> read_page_call(json::Value const& message, TopFrameSecret& secret)
{
    json::Value const* name = message.is_object() ? json::find_member(message.as_object(), "cmd") : nullptr;
    if (!name || !name->is_string())
        return std::unexpected("a call must be an object {cmd, args} with the command's name in cmd");
    json::Value const* arguments = json::find_member(message.as_object(), "args");
    // Missing args default to an empty object, so later readers always get a value to inspect.
    return PageCall { name->as_string(), arguments ? *arguments : json::Value(json::Object {}),
        frame_of(message.as_object(), secret) };
}

}
