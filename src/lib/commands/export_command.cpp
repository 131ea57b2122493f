/*
 * Reads the call's request argument and answers with the page text built from it, or with the
 * reader's error.
 */
#include "commands/export_command.h"

#include "commands/arguments.h"
#include "export/page_builder.h"

namespace hmi::commands {

Answer export_hmi(CommandCall const& call)
{
    auto request = read_request_argument(call, "request");
    if (!request)
        return std::unexpected(std::move(request.error()));
    return json::Value(exporter::build_export_html(*request));
}

}
