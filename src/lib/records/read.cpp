#include "records/read.h"

namespace hmi::records {

std::expected<ExportRequest, std::string> read_export_request(json::Value const&)
{
    return std::unexpected("the record readers are not built yet");
}

}
