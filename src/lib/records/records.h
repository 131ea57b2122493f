/*
 * Plain records of an HMI export: a request holds screens of widgets, alarm rules, and an optional
 * access configuration and translations. Default member initializers give the value of any field a
 * reader leaves unset, and each record compares member by member.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace hmi::records {

// The widget colour when a project gives none.
std::string default_color();

struct HmiWidget {
    std::string id;
    std::string type;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::string label;
    std::string variableName;
    std::optional<std::string> dataType;
    double min = 0;
    // With min at 0 a widget's range is 0 to 100 until both bounds are set.
    double max = 100;
    // Calls default_color for each new widget, so the default text lives in one place.
    std::string color = default_color();
    double fontSize = 14;
    std::optional<std::string> requiredRole;
    std::optional<std::int32_t> zIndex;

    // Defaulted equality compares every member in order; two empty optionals are equal, an empty
    // and a filled one are not.
    bool operator==(HmiWidget const&) const = default;
};

struct HmiScreen {
    std::string id;
    std::string name;
    // Unlike the widget colour, this default is written in place and not shared with other code.
    std::string backgroundColor = "#1e1e2e";
    std::vector<HmiWidget> widgets;

    bool operator==(HmiScreen const&) const = default;
};

struct AlarmRule {
    std::string id;
    std::string source;
    std::string variableName;
    std::string severity;
    std::string message;

    bool operator==(AlarmRule const&) const = default;
};

struct AccessConfig {
    std::string operatorPinHash;
    std::string supervisorPinHash;
    std::string salt;
    // Unsigned, so a negative count cannot be stored here.
    std::uint32_t autoLogoutMinutes = 5;

    bool operator==(AccessConfig const&) const = default;
};

// Language code to (source text to translated text). No order at either level.
using TranslationSet = std::unordered_map<std::string, std::unordered_map<std::string, std::string>>;

struct ExportRequest {
    std::vector<HmiScreen> screens;
    std::string plcIp;
    std::optional<std::string> scadaUrl;
    std::vector<AlarmRule> alarms;
    // Empty when the request carries no access configuration at all.
    std::optional<AccessConfig> accessConfig;
    std::optional<TranslationSet> translations;
    std::optional<std::string> defaultLanguage;
    bool kioskMode = false;

    bool operator==(ExportRequest const&) const = default;
};

}
