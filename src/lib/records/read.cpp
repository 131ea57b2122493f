/*
 * Declares, for each record type, a table of its JSON keys, whether each key must appear, and the
 * reader that stores its value into a member. The table and the record's name form a shape that is
 * handed to read_record. Nested lists and records reuse the public readers below, so the same
 * tables read widgets inside screens and screens inside a request. What Required, Defaulted and
 * Optional do with an absent key is decided by read_record.
 */
#include "records/read.h"

#include "records/field_values.h"
#include "records/record_reader.h"

namespace hmi::records {

namespace {

using enum Presence;

// Only zIndex is read as i32, so 2.5 or a value past the i32 range is refused rather than rounded;
// geometry, limits and font size take any number through read_f64.
constexpr Field<HmiWidget> widget_fields[] = {
    { "id", Required, read_into<&HmiWidget::id, read_text> },
    { "type", Required, read_into<&HmiWidget::type, read_text> },
    { "x", Required, read_into<&HmiWidget::x, read_f64> },
    { "y", Required, read_into<&HmiWidget::y, read_f64> },
    { "width", Required, read_into<&HmiWidget::width, read_f64> },
    { "height", Required, read_into<&HmiWidget::height, read_f64> },
    { "label", Required, read_into<&HmiWidget::label, read_text> },
    { "variableName", Defaulted, read_into<&HmiWidget::variableName, read_text> },
    { "dataType", Optional, read_into<&HmiWidget::dataType, read_text> },
    { "min", Defaulted, read_into<&HmiWidget::min, read_f64> },
    { "max", Defaulted, read_into<&HmiWidget::max, read_f64> },
    { "color", Defaulted, read_into<&HmiWidget::color, read_text> },
    { "fontSize", Defaulted, read_into<&HmiWidget::fontSize, read_f64> },
    { "requiredRole", Optional, read_into<&HmiWidget::requiredRole, read_text> },
    { "zIndex", Optional, read_into<&HmiWidget::zIndex, read_i32> },
};

// widgets goes through read_widget, so each element is checked against widget_fields.
constexpr Field<HmiScreen> screen_fields[] = {
    { "id", Required, read_into<&HmiScreen::id, read_text> },
    { "name", Required, read_into<&HmiScreen::name, read_text> },
    { "backgroundColor", Defaulted, read_into<&HmiScreen::backgroundColor, read_text> },
    { "widgets", Required, read_into<&HmiScreen::widgets, read_list<HmiWidget, read_widget>> },
};

constexpr Field<AlarmRule> alarm_rule_fields[] = {
    { "id", Required, read_into<&AlarmRule::id, read_text> },
    { "source", Required, read_into<&AlarmRule::source, read_text> },
    { "variableName", Defaulted, read_into<&AlarmRule::variableName, read_text> },
    { "severity", Required, read_into<&AlarmRule::severity, read_text> },
    { "message", Required, read_into<&AlarmRule::message, read_text> },
};

// autoLogoutMinutes uses read_u32: -1 gives an invalid value and 5.0 an invalid type.
constexpr Field<AccessConfig> access_config_fields[] = {
    { "operatorPinHash", Required, read_into<&AccessConfig::operatorPinHash, read_text> },
    { "supervisorPinHash", Required, read_into<&AccessConfig::supervisorPinHash, read_text> },
    { "salt", Required, read_into<&AccessConfig::salt, read_text> },
    { "autoLogoutMinutes", Defaulted, read_into<&AccessConfig::autoLogoutMinutes, read_u32> },
};

// translations is read by read_translation_set rather than by a table in this file; screens,
// alarms and accessConfig recurse into the shapes below.
constexpr Field<ExportRequest> export_request_fields[] = {
    { "screens", Required, read_into<&ExportRequest::screens, read_list<HmiScreen, read_screen>> },
    { "plcIp", Required, read_into<&ExportRequest::plcIp, read_text> },
    { "scadaUrl", Optional, read_into<&ExportRequest::scadaUrl, read_text> },
    { "alarms", Defaulted, read_into<&ExportRequest::alarms, read_list<AlarmRule, read_alarm_rule>> },
    { "accessConfig", Optional, read_into<&ExportRequest::accessConfig, read_access_config> },
    { "translations", Optional, read_into<&ExportRequest::translations, read_translation_set> },
    { "defaultLanguage", Optional, read_into<&ExportRequest::defaultLanguage, read_text> },
    { "kioskMode", Defaulted, read_into<&ExportRequest::kioskMode, read_bool> },
};

// Each shape pairs the record name with its constexpr field table, so all shapes are fixed at
// compile time.
constexpr RecordShape<HmiWidget> widget_shape { "HmiWidget", widget_fields };
constexpr RecordShape<HmiScreen> screen_shape { "HmiScreen", screen_fields };
constexpr RecordShape<AlarmRule> alarm_rule_shape { "AlarmRule", alarm_rule_fields };
constexpr RecordShape<AccessConfig> access_config_shape { "AccessConfig", access_config_fields };
constexpr RecordShape<ExportRequest> export_request_shape { "ExportRequest", export_request_fields };

}

// Gives the whole request or a single message string; a wrong value deep inside, such as a widget
// whose x is a string, comes back through this same result.
std::expected<ExportRequest, std::string> read_export_request(json::Value const& value)
{
    return read_record(value, export_request_shape);
}

std::expected<HmiScreen, std::string> read_screen(json::Value const& value)
{
    return read_record(value, screen_shape);
}

std::expected<HmiWidget, std::string> read_widget(json::Value const& value)
{
    return read_record(value, widget_shape);
}

std::expected<AlarmRule, std::string> read_alarm_rule(json::Value const& value)
{
    return read_record(value, alarm_rule_shape);
}

std::expected<AccessConfig, std::string> read_access_config(json::Value const& value)
{
    return read_record(value, access_config_shape);
}

}
