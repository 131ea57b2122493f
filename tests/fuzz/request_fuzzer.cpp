// Feeds arbitrary bytes to the export command's road: JSON reader, request
// reader, page generator. Every input must end in a page or in one message,
// without a crash or a sanitizer report.

#include "export/page_builder.h"
#include "json/reader.h"
#include "records/read.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto value = hmi::json::parse(text);
    if (!value)
        return 0;
    auto request = hmi::records::read_export_request(*value);
    if (!request) {
        if (request.error().empty())
            std::abort();
        return 0;
    }
    std::string const page = hmi::exporter::build_export_html(*request);
    if (!page.starts_with("<!DOCTYPE html>"))
        std::abort();
    return 0;
}
