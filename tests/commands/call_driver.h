#pragma once

#include "commands/dispatcher.h"
#include "json/reader.h"

#include <gtest/gtest.h>

#include <expected>
#include <optional>
#include <string>

namespace hmi::testing {

// Dispatches one call with JSON arguments and hands back what the page
// would receive; tasks run inline so the answer is there on return.
struct CallResult {
    commands::Dispatched dispatched;
    std::optional<commands::Answer> answer;
};

inline CallResult invoke(std::string const& name, std::string const& arguments_json)
{
    auto arguments = json::parse(arguments_json);
    EXPECT_TRUE(arguments.has_value()) << arguments_json;
    CallResult result { commands::Dispatched::Declined, std::nullopt };
    commands::CommandCall call {
        name,
        arguments.value_or(json::Value()),
        commands::Responder([&result](commands::Answer answer) { result.answer = std::move(answer); }),
    };
    commands::Dispatcher dispatcher({ .start_task = [](std::function<void()> task) { task(); } });
    result.dispatched = dispatcher.dispatch(std::move(call));
    return result;
}

// What a call written as JSON text comes to: the reader's refusal of the
// text, which keeps the call from any command, or the command's answer.
inline std::expected<commands::Answer, std::string> answer_to_text(std::string const& name,
    std::string const& arguments_json)
{
    auto arguments = json::parse(arguments_json);
    if (!arguments)
        return std::unexpected(arguments.error());
    return *invoke(name, arguments_json).answer;
}

inline std::string rejection_of(std::string const& name, std::string const& arguments_json)
{
    auto result = invoke(name, arguments_json);
    if (!result.answer)
        return "<no answer>";
    if (result.answer->has_value())
        return "<resolved>";
    return result.answer->error();
}

}
