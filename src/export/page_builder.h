#pragma once

#include "records/records.h"

#include <string>

namespace hmi::exporter {

// The whole runtime page for one request. Pure, and never fails: invalid
// addresses and colours fall back, unknown widget types are skipped.
std::string build_export_html(records::ExportRequest const& request);

}
