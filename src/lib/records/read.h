#pragma once

#include "json/value.h"
#include "records/records.h"

#include <expected>
#include <string>

namespace hmi::records {

// Each reader takes the record in object or array form (the translation set
// in object form only) and gives the record or exactly one message, the
// first failure met.
std::expected<ExportRequest, std::string> read_export_request(json::Value const& value);
std::expected<HmiScreen, std::string> read_screen(json::Value const& value);
std::expected<HmiWidget, std::string> read_widget(json::Value const& value);
std::expected<AlarmRule, std::string> read_alarm_rule(json::Value const& value);
std::expected<AccessConfig, std::string> read_access_config(json::Value const& value);
std::expected<TranslationSet, std::string> read_translation_set(json::Value const& value);

}
