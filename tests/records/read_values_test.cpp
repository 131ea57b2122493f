// What the readers make of accepted input: values taken, defaults filled,
// nulls of optional fields taken as absent, and both forms alike.

#include "json/reader.h"
#include "records/read.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hmi::records {
namespace {

// On text that is not JSON, this records a non-fatal failure and returns a default Value, so the
// test keeps running and its later checks fail with their own messages.
json::Value parsed(std::string_view text)
{
    auto value = json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? *value : json::Value();
}

// On refusal, this records the reader's message as a failure and returns a default-constructed
// Record, so the field checks after it still run.
template<typename Record>
Record accepted(std::expected<Record, std::string> record)
{
    EXPECT_TRUE(record.has_value()) << (record ? "" : record.error());
    return record ? *record : Record {};
}

ExportRequest request_from(std::string_view text)
{
    return accepted(read_export_request(parsed(text)));
}

// Only the two required members are given. The vectors are empty, every optional is absent and
// kioskMode is false.
TEST(RecordValues, SmallestRequestHasEveryDefault)
{
    ExportRequest const request = request_from(R"({"screens":[],"plcIp":""})");
    EXPECT_TRUE(request.screens.empty());
    EXPECT_EQ(request.plcIp, "");
    EXPECT_FALSE(request.scadaUrl.has_value());
    EXPECT_TRUE(request.alarms.empty());
    EXPECT_FALSE(request.accessConfig.has_value());
    EXPECT_FALSE(request.translations.has_value());
    EXPECT_FALSE(request.defaultLanguage.has_value());
    EXPECT_FALSE(request.kioskMode);
}

// A null given for an optional member reads the same as leaving the member out, at both the
// request and the widget level.
TEST(RecordValues, NullOptionalsAreAbsentExactlyAsMissingMembers)
{
    EXPECT_EQ(
        request_from(
            R"({"screens":[],"plcIp":"","scadaUrl":null,"accessConfig":null,"translations":null,"defaultLanguage":null})"),
        request_from(R"({"screens":[],"plcIp":""})"));
    HmiWidget const widget = accepted(read_widget(parsed(
        R"({"id":"w","type":"t","x":0,"y":0,"width":1,"height":1,"label":"","dataType":null,"requiredRole":null,"zIndex":null})")));
    EXPECT_FALSE(widget.dataType.has_value());
    EXPECT_FALSE(widget.requiredRole.has_value());
    EXPECT_FALSE(widget.zIndex.has_value());
}

// Besides the field values, the widget probes number edges. width 18446744073709551615 arrives as
// the reader's largest unsigned integer and becomes the nearest double, 2^64. height -0 keeps its
// negative sign through the f64 field, and 1e3 gives 1000. The unknown version member is ignored.
TEST(RecordValues, FullRequestIsReadFieldByField)
{
    ExportRequest const request = request_from(R"({
        "version": "0.3",
        "screens": [{
            "id": "s1", "name": "Main Screen", "backgroundColor": "",
            "widgets": [{
                "id": "w1", "type": "sparkline", "x": 10, "y": 2.5, "width": 18446744073709551615, "height": -0,
                "label": "Tank \"A\"", "variableName": "tank_level", "dataType": "real",
                "min": -40, "max": 1e3, "color": "red", "fontSize": 9, "requiredRole": "admin", "zIndex": -5
            }]
        }],
        "plcIp": "10.0.0.1:8080",
        "scadaUrl": "http://127.0.0.1:9000",
        "alarms": [{"id": "a1", "source": "plc", "variableName": "tank_level", "severity": "critical", "message": "Overflow"}],
        "accessConfig": {"operatorPinHash": "op", "supervisorPinHash": "", "salt": "s", "autoLogoutMinutes": 4294967295},
        "translations": {"de": {"Main Screen": "Hauptbild", "Overflow": ""}, "fr": {}},
        "defaultLanguage": "de",
        "kioskMode": true
    })");

    ASSERT_EQ(request.screens.size(), 1u);
    HmiScreen const& screen = request.screens[0];
    EXPECT_EQ(screen.id, "s1");
    EXPECT_EQ(screen.name, "Main Screen");
    EXPECT_EQ(screen.backgroundColor, "");
    ASSERT_EQ(screen.widgets.size(), 1u);
    HmiWidget const& widget = screen.widgets[0];
    EXPECT_EQ(widget.type, "sparkline");
    EXPECT_EQ(widget.x, 10.0);
    EXPECT_EQ(widget.y, 2.5);
    EXPECT_EQ(widget.width, 18446744073709551616.0);
    EXPECT_EQ(widget.height, 0.0);
    EXPECT_TRUE(std::signbit(widget.height));
    EXPECT_EQ(widget.label, "Tank \"A\"");
    EXPECT_EQ(widget.variableName, "tank_level");
    EXPECT_EQ(widget.dataType, "real");
    EXPECT_EQ(widget.min, -40.0);
    EXPECT_EQ(widget.max, 1000.0);
    EXPECT_EQ(widget.color, "red");
    EXPECT_EQ(widget.fontSize, 9.0);
    EXPECT_EQ(widget.requiredRole, "admin");
    EXPECT_EQ(widget.zIndex, -5);

    EXPECT_EQ(request.plcIp, "10.0.0.1:8080");
    EXPECT_EQ(request.scadaUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(request.alarms, (std::vector<AlarmRule> { { "a1", "plc", "tank_level", "critical", "Overflow" } }));
    // 4294967295 is the largest u32, so the top of the range is stored unchanged.
    EXPECT_EQ(request.accessConfig, (AccessConfig { "op", "", "s", 4294967295u }));
    EXPECT_EQ(request.translations,
        (TranslationSet { { "de", { { "Main Screen", "Hauptbild" }, { "Overflow", "" } } }, { "fr", {} } }));
    EXPECT_EQ(request.defaultLanguage, "de");
    EXPECT_TRUE(request.kioskMode);
}

TEST(RecordValues, DefaultsFillAbsentMembersAndShortArrays)
{
    // Built field by field, so every member not set here keeps the default declared on HmiWidget.
    // The next check pins the colour default, so a change to it shows up there and not only as a
    // whole-widget mismatch.
    HmiWidget defaults;
    defaults.id = "w";
    defaults.type = "gauge";
    defaults.width = 1;
    defaults.height = 2;
    defaults.label = "L";
    EXPECT_EQ(defaults.color, "#22c55e");
    EXPECT_EQ(
        accepted(read_widget(parsed(R"({"id":"w","type":"gauge","x":0,"y":0,"width":1,"height":2,"label":"L"})"))),
        defaults);
    // The array form with just the seven required elements yields the same widget as the object
    // form.
    EXPECT_EQ(accepted(read_widget(parsed(R"(["w","gauge",0,0,1,2,"L"])"))), defaults);

    // Elements after label fill variableName, dataType (null, so absent), min and max in turn.
    // color and fontSize keep their defaults of #22c55e and 14.
    HmiWidget const widget = accepted(read_widget(parsed(R"(["w","gauge",0,0,1,2,"L","v",null,-1,1])")));
    EXPECT_EQ(widget.variableName, "v");
    EXPECT_EQ(widget.min, -1.0);
    EXPECT_EQ(widget.max, 1.0);
    EXPECT_EQ(widget.color, "#22c55e");
    EXPECT_EQ(widget.fontSize, 14.0);

    // An absent backgroundColor takes #1e1e2e, and an absent alarm variableName is the empty
    // string.
    EXPECT_EQ(accepted(read_screen(parsed(R"({"id":"s","name":"n","widgets":[]})"))).backgroundColor, "#1e1e2e");
    EXPECT_EQ(
        accepted(read_alarm_rule(parsed(R"({"id":"a","source":"plc","severity":"w","message":"m"})"))).variableName,
        "");
    // A three-element array leaves autoLogoutMinutes at its default of 5, the same as an object
    // without that member.
    EXPECT_EQ(accepted(read_access_config(parsed(R"(["op","sup","salt"])"))),
        (AccessConfig { "op", "sup", "salt", 5 }));
    EXPECT_EQ(accepted(read_access_config(parsed(R"({"operatorPinHash":"","supervisorPinHash":"","salt":""})")))
                  .autoLogoutMinutes,
        5u);
}

// Every record except the translation set is given as an array here, nested at each depth, and the
// result must equal the object text. The set stays an object because it has no array form.
TEST(RecordValues, ArrayFormsReadLikeObjectForms)
{
    EXPECT_EQ(request_from(R"([[["s","n","#000",[["w","t",1,2,3,4,"l","v","INT",-5,6,"#fff",12,"operator",3]]]],"ip",
                              "http://127.0.0.1",[["a","plc","v","warning","m"]],["o","s","x",7],{"de":{}},"de",true])"),
        request_from(
            R"({"screens":[{"id":"s","name":"n","backgroundColor":"#000","widgets":[{"id":"w","type":"t","x":1,"y":2,
                              "width":3,"height":4,"label":"l","variableName":"v","dataType":"INT","min":-5,"max":6,"color":"#fff",
                              "fontSize":12,"requiredRole":"operator","zIndex":3}]}],"plcIp":"ip","scadaUrl":"http://127.0.0.1",
                              "alarms":[{"id":"a","source":"plc","variableName":"v","severity":"warning","message":"m"}],
                              "accessConfig":{"operatorPinHash":"o","supervisorPinHash":"s","salt":"x","autoLogoutMinutes":7},
                              "translations":{"de":{}},"defaultLanguage":"de","kioskMode":true})"));
}

}
}
