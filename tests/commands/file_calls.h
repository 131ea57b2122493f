#pragma once

#include "task_workers.h"

#include "json/reader.h"
#include "json/writer.h"

#include <string>

namespace hmi::testing {

// The two file commands' calls as the page makes them, each answered under
// `name` in `answers`, for a test that dispatches them itself.
inline commands::CommandCall save_call(std::string const& path, std::string const& data, Answers& answers,
    std::string name)
{
    auto arguments = json::parse(R"({"path":)" + json::quoted(path) + R"(,"data":)" + json::quoted(data) + "}");
    return { "save_project_data", std::move(*arguments), answers.responder(std::move(name)) };
}

inline commands::CommandCall load_call(std::string const& path, Answers& answers, std::string name)
{
    auto arguments = json::parse(R"({"path":)" + json::quoted(path) + "}");
    return { "load_project_data", std::move(*arguments), answers.responder(std::move(name)) };
}

// An answer as one line of text: "resolved", with the text a load gave, or
// "rejected: " and the error.
inline std::string outcome(commands::Answer const& answer)
{
    if (!answer)
        return "rejected: " + answer.error();
    return answer->is_string() ? "resolved: " + answer->as_string() : "resolved";
}

}
