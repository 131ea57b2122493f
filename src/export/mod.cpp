/*
 * Returns the fixed doctype text for any request and reads none of its fields.
 */
#include "export/mod.h"

namespace hmi::exporter {

std::string build_export_html(records::ExportRequest const&)
{
    return "<!DOCTYPE html>";
}

}
