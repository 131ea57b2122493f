// Every way a record can be refused, as the one message the reader gives.
// Inputs are JSON text, so the key order and repeated keys of the JSON
// reader take part exactly as in a command call.

#include "json/reader.h"
#include "records/read.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace hmi::records {
namespace {

using MessageOf = std::string (*)(json::Value const&);

// Read is a reader function given as a non-type template argument. This wraps it as a plain
// function from a JSON value to text: the reader's own error on refusal, or the word accepted on
// success. Every table row then compares one string, whether its input should pass or fail.
template<auto Read>
std::string message_of(json::Value const& value)
{
    auto record = Read(value);
    return record ? "accepted" : record.error();
}

// Each instantiation is its own function with the same signature. These pointers therefore share
// the MessageOf type and fit one table column, whatever record type their reader produces.
MessageOf const request = message_of<read_export_request>;
MessageOf const screen = message_of<read_screen>;
MessageOf const widget = message_of<read_widget>;
MessageOf const alarm_rule = message_of<read_alarm_rule>;
MessageOf const access_config = message_of<read_access_config>;
MessageOf const translations = message_of<read_translation_set>;

// One table row. name labels the case in failure traces, text must be valid JSON, and message is
// either the exact refusal text or accepted.
struct MessageCase {
    char const* name;
    MessageOf reader;
    char const* text;
    char const* message;
};

// Each text goes through the JSON reader first. Repeated keys are already reduced to their later
// value, and members already come in key byte order, before any record reader sees them.
void expect_messages(std::span<MessageCase const> cases)
{
    for (auto const& [name, reader, text, message] : cases) {
        SCOPED_TRACE(name);
        auto value = json::parse(text);
        // ASSERT returns from this helper, so a row whose text is not JSON ends the whole table
        // there. That marks a broken row, not a reader message.
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(reader(*value), message) << text;
    }
}

// The wrong kind is named as describe names it, then the kind wanted: struct plus the record type
// for a nested record, and a sequence, a boolean, a string or f64 for fields. Null is refused like
// any other wrong kind in fields that have defaults but are not optional, such as kioskMode,
// alarms, backgroundColor, min and variableName. The last row shows that a failure deep inside
// nested records carries no path: the innermost reader's text comes out unchanged.
TEST(RecordMessages, WrongKindsNamesTheValueFoundAndTheKindExpected)
{
    MessageCase const cases[] = {
        { "request as null", request, "null", "invalid type: null, expected struct ExportRequest" },
        { "request as number", request, "5", "invalid type: integer `5`, expected struct ExportRequest" },
        { "request as text", request, R"("x")", "invalid type: string \"x\", expected struct ExportRequest" },
        { "plcIp as integer", request, R"({"screens":[],"plcIp":192})",
            "invalid type: integer `192`, expected a string" },
        { "kioskMode as integer", request, R"({"screens":[],"plcIp":"","kioskMode":1})",
            "invalid type: integer `1`, expected a boolean" },
        { "kioskMode as null", request, R"({"screens":[],"plcIp":"","kioskMode":null})",
            "invalid type: null, expected a boolean" },
        { "alarms as null", request, R"({"screens":[],"plcIp":"","alarms":null})",
            "invalid type: null, expected a sequence" },
        { "screens as map", request, R"({"screens":{},"plcIp":""})", "invalid type: map, expected a sequence" },
        { "accessConfig as text", request, R"({"screens":[],"plcIp":"","accessConfig":"x"})",
            "invalid type: string \"x\", expected struct AccessConfig" },
        { "screen element as null", request, R"({"screens":[null],"plcIp":""})",
            "invalid type: null, expected struct HmiScreen" },
        { "widget element as number", screen, R"({"id":"s","name":"n","widgets":[3]})",
            "invalid type: integer `3`, expected struct HmiWidget" },
        { "alarm element as boolean", request, R"({"screens":[],"plcIp":"","alarms":[true]})",
            "invalid type: boolean `true`, expected struct AlarmRule" },
        { "backgroundColor as null", screen, R"({"id":"s","name":"n","backgroundColor":null,"widgets":[]})",
            "invalid type: null, expected a string" },
        { "widget x as text", widget, R"({"id":"w","type":"gauge","x":"10","y":0,"width":1,"height":1,"label":""})",
            "invalid type: string \"10\", expected f64" },
        { "widget min as null", widget,
            R"({"id":"w","type":"gauge","x":0,"y":0,"width":1,"height":1,"label":"","min":null})",
            "invalid type: null, expected f64" },
        { "widget variableName as null", widget,
            R"({"id":"w","type":"gauge","x":0,"y":0,"width":1,"height":1,"label":"","variableName":null})",
            "invalid type: null, expected a string" },
        { "alarm variableName as number", alarm_rule,
            R"({"id":"a","source":"plc","severity":"warning","message":"m","variableName":0.25})",
            "invalid type: floating point `0.25`, expected a string" },
        { "a failure deep in a screen keeps its message unchanged", request,
            R"({"plcIp":"","screens":[{"id":"s","name":"n","widgets":[{"id":"w","type":"t","x":0,"y":0,"width":1,"height":1,"label":[]}]}]})",
            "invalid type: sequence, expected a string" },
    };
    expect_messages(cases);
}

// A float is an invalid type even when it is integral, as with 5e0 or -0, because the JSON reader
// has already made those floats. An integer outside the field's range is an invalid value instead.
// For u32 the top is 4294967295, which is accepted. 4294967296, -1 and the reader's largest
// unsigned integer 18446744073709551615 are all refused by value.
TEST(RecordMessages, IntegersMustBeIntegersWithinTheirRange)
{
    // Open-ended prefix of a widget that has every required member. Each case appends a zIndex
    // value and the closing brace.
    constexpr char const* widget_with_z
        = R"({"id":"w","type":"gauge","x":0,"y":0,"width":1,"height":1,"label":"","zIndex":)";
    // 2147483648 is one above the largest i32, and -2147483649 is one below the smallest.
    std::string const above_i32 = std::string(widget_with_z) + "2147483648}";
    std::string const below_i32 = std::string(widget_with_z) + "-2147483649}";
    std::string const z_float = std::string(widget_with_z) + "1.5}";
    std::string const z_integral_float = std::string(widget_with_z) + "5.0}";
    std::string const z_text = std::string(widget_with_z) + "\"1\"}";
    // The c_str pointers stay valid because the strings above outlive this table and are not
    // changed after it is built.
    MessageCase const cases[] = {
        { "zIndex above i32", widget, above_i32.c_str(), "invalid value: integer `2147483648`, expected i32" },
        { "zIndex below i32", widget, below_i32.c_str(), "invalid value: integer `-2147483649`, expected i32" },
        { "zIndex as float", widget, z_float.c_str(), "invalid type: floating point `1.5`, expected i32" },
        { "zIndex as integral float", widget, z_integral_float.c_str(),
            "invalid type: floating point `5.0`, expected i32" },
        { "zIndex as text", widget, z_text.c_str(), "invalid type: string \"1\", expected i32" },
        { "autoLogoutMinutes -1", access_config,
            R"({"operatorPinHash":"","supervisorPinHash":"","salt":"","autoLogoutMinutes":-1})",
            "invalid value: integer `-1`, expected u32" },
        { "autoLogoutMinutes 2^32", access_config,
            R"({"operatorPinHash":"","supervisorPinHash":"","salt":"","autoLogoutMinutes":4294967296})",
            "invalid value: integer `4294967296`, expected u32" },
        { "autoLogoutMinutes 2^64-1", access_config,
            R"({"operatorPinHash":"","supervisorPinHash":"","salt":"","autoLogoutMinutes":18446744073709551615})",
            "invalid value: integer `18446744073709551615`, expected u32" },
        { "autoLogoutMinutes 5e0", access_config,
            R"({"operatorPinHash":"","supervisorPinHash":"","salt":"","autoLogoutMinutes":5e0})",
            "invalid type: floating point `5.0`, expected u32" },
        { "autoLogoutMinutes -0", access_config,
            R"({"operatorPinHash":"","supervisorPinHash":"","salt":"","autoLogoutMinutes":-0})",
            "invalid type: floating point `-0.0`, expected u32" },
        { "autoLogoutMinutes null", access_config,
            R"({"operatorPinHash":"","supervisorPinHash":"","salt":"","autoLogoutMinutes":null})",
            "invalid type: null, expected u32" },
        { "autoLogoutMinutes 2^32-1", access_config,
            R"({"operatorPinHash":"","supervisorPinHash":"","salt":"","autoLogoutMinutes":4294967295})", "accepted" },
    };
    expect_messages(cases);
}

// Members present in the object are read in key byte order, and the first wrong value ends the
// read. Missing required fields are judged only after that, in the record's own field order. For
// example, {"screens":"x"} reports the bad screens before the missing plcIp.
// {"alarms":1,"accessConfig":1,...} reports accessConfig, because "ac" sorts before "al". Yet {}
// reports screens missing before plcIp, even though "plcIp" sorts first.
TEST(RecordMessages, WrongValuesComeBeforeMissingOnesAndInKeyByteOrder)
{
    // Key matching is exact in case and spacing, so "PlcIp", "plcip" and "plcIp " all leave plcIp
    // missing. Keys no field uses are skipped without their values being checked.
    MessageCase const cases[] = {
        { "empty request", request, "{}", "missing field `screens`" },
        { "request with only screens", request, R"({"screens":[]})", "missing field `plcIp`" },
        { "keys are compared exactly", request, R"({"screens":[],"PlcIp":"","plcip":"","plcIp ":""})",
            "missing field `plcIp`" },
        { "empty screen", screen, "{}", "missing field `id`" },
        { "screen without widgets", screen, R"({"name":"n","id":"s"})", "missing field `widgets`" },
        { "empty widget", widget, "{}", "missing field `id`" },
        { "widget missing height and label", widget, R"({"label":"","id":"w","type":"t","x":0,"y":0,"width":1})",
            "missing field `height`" },
        { "empty alarm rule", alarm_rule, "{}", "missing field `id`" },
        { "alarm rule missing severity and message", alarm_rule, R"({"message":"m","id":"a","source":"plc"})",
            "missing field `severity`" },
        { "empty access config", access_config, "{}", "missing field `operatorPinHash`" },
        { "access config missing salt", access_config, R"({"supervisorPinHash":"","operatorPinHash":""})",
            "missing field `salt`" },
        { "wrong screens before missing plcIp", request, R"({"screens":"x"})",
            "invalid type: string \"x\", expected a sequence" },
        { "alarms before screens", request,
            R"({"screens":"x","alarms":[{"source":"plc","severity":"w","message":"m"}]})", "missing field `id`" },
        { "accessConfig before alarms", request, R"({"alarms":1,"accessConfig":1,"screens":[],"plcIp":""})",
            "invalid type: integer `1`, expected struct AccessConfig" },
        { "kioskMode before plcIp", request, R"({"plcIp":1,"kioskMode":"on","screens":[]})",
            "invalid type: string \"on\", expected a boolean" },
        { "widget color before x", widget,
            R"({"x":"a","color":1,"id":"w","type":"t","y":0,"width":1,"height":1,"label":""})",
            "invalid type: integer `1`, expected a string" },
        { "widget x before y and zIndex", widget,
            R"({"zIndex":"1","y":"2","x":"3","id":"w","type":"t","width":1,"height":1,"label":""})",
            "invalid type: string \"3\", expected f64" },
        { "access autoLogoutMinutes before salt", access_config, R"({"salt":1,"autoLogoutMinutes":true})",
            "invalid type: boolean `true`, expected u32" },
        { "later of two keys is read", request, R"({"screens":[],"plcIp":"a","plcIp":1})",
            "invalid type: integer `1`, expected a string" },
        { "earlier of two keys is forgotten", request, R"({"screens":[],"plcIp":1,"plcIp":"a"})", "accepted" },
        { "unknown keys are never looked at", request,
            R"({"screens":[],"plcIp":"","version":null,"tags":{"x":[1,{}]},"Screens":5,"":true,"\u00e9":null})",
            "accepted" },
    };
    expect_messages(cases);
}

// A record may also come as an array, with elements in field order and trailing optional ones left
// off. A short array is refused with the record's full field count: 8 for ExportRequest, 4 for
// HmiScreen, 15 for HmiWidget, 5 for AlarmRule and 4 for AccessConfig. A long one is refused with
// "expected fewer elements in array". Elements are checked in order before the extra ones are
// noticed, so a bad third element wins over a sixteenth.
TEST(RecordMessages, ArrayFormsHaveTheirLengths)
{
    // A request needs 2 elements, a widget 7, an alarm rule 5 and an access config 3. A screen
    // needs all 4, because widgets comes after backgroundColor, and so a three-element screen
    // reads its third element as the colour string. A null in the position of a non-optional
    // field, such as kioskMode or variableName, is still refused. Nested records inside a request
    // use the same array rules.
    MessageCase const cases[] = {
        { "request of 0", request, "[]", "invalid length 0, expected struct ExportRequest with 8 elements" },
        { "request of 1", request, "[[]]", "invalid length 1, expected struct ExportRequest with 8 elements" },
        { "request of 2", request, R"([[],""])", "accepted" },
        { "request of 8", request, R"([[],"",null,[],null,null,null,true])", "accepted" },
        { "request of 9", request, R"([[],"",null,[],null,null,null,true,0])",
            "invalid length 9, expected fewer elements in array" },
        { "request null kioskMode", request, R"([[],"",null,[],null,null,null,null])",
            "invalid type: null, expected a boolean" },
        { "screen of 0", screen, "[]", "invalid length 0, expected struct HmiScreen with 4 elements" },
        { "screen of 1", screen, R"(["s"])", "invalid length 1, expected struct HmiScreen with 4 elements" },
        { "screen of 2", screen, R"(["s","n"])", "invalid length 3, expected struct HmiScreen with 4 elements" },
        { "screen of 3 with widgets third", screen, R"(["s","n",[]])", "invalid type: sequence, expected a string" },
        { "screen of 3 with colour third", screen, R"(["s","n","#000"])",
            "invalid length 3, expected struct HmiScreen with 4 elements" },
        { "screen of 4", screen, R"(["s","n","#000",[]])", "accepted" },
        { "screen of 5", screen, R"(["s","n","#000",[],1])", "invalid length 5, expected fewer elements in array" },
        { "widget of 6", widget, R"(["w","t",0,0,1,1])",
            "invalid length 6, expected struct HmiWidget with 15 elements" },
        { "widget of 7", widget, R"(["w","t",0,0,1,1,"l"])", "accepted" },
        { "widget of 15", widget, R"(["w","t",0,0,1,1,"l","v",null,0,1,"#fff",12,null,null])", "accepted" },
        { "widget of 16", widget, R"(["w","t",0,0,1,1,"l","v",null,0,1,"#fff",12,null,null,0])",
            "invalid length 16, expected fewer elements in array" },
        { "a bad element is met before the extra ones", widget,
            R"(["w","t","0",0,1,1,"l","v",null,0,1,"#fff",12,null,null,0])",
            "invalid type: string \"0\", expected f64" },
        { "widget null variableName", widget, R"(["w","t",0,0,1,1,"l",null])",
            "invalid type: null, expected a string" },
        { "alarm rule of 1", alarm_rule, R"(["a"])", "invalid length 1, expected struct AlarmRule with 5 elements" },
        { "alarm rule of 2", alarm_rule, R"(["a","plc"])",
            "invalid length 3, expected struct AlarmRule with 5 elements" },
        { "alarm rule of 3", alarm_rule, R"(["a","plc","v"])",
            "invalid length 3, expected struct AlarmRule with 5 elements" },
        { "alarm rule of 4", alarm_rule, R"(["a","plc","v","warning"])",
            "invalid length 4, expected struct AlarmRule with 5 elements" },
        { "alarm rule of 5", alarm_rule, R"(["a","plc","v","warning","m"])", "accepted" },
        { "access config of 2", access_config, R"(["",""])",
            "invalid length 2, expected struct AccessConfig with 4 elements" },
        { "access config of 3", access_config, R"(["","",""])", "accepted" },
        { "access config of 5", access_config, R"(["","","",5,5])",
            "invalid length 5, expected fewer elements in array" },
        { "access config in a request", request, R"({"screens":[],"plcIp":"","accessConfig":["",""]})",
            "invalid length 2, expected struct AccessConfig with 4 elements" },
        { "screen array in a request", request, R"({"screens":[["s","n"]],"plcIp":""})",
            "invalid length 3, expected struct HmiScreen with 4 elements" },
    };
    expect_messages(cases);
}

// A translation set is an object of language objects whose values are strings. Refusing the set
// itself names struct TranslationSet, while a language value that is not an object gets "expected
// a map". Unlike the other records, an array is never taken as a set.
TEST(RecordMessages, TranslationSetsAreMapsOfMapsOfTexts)
{
    // Both levels are walked in key byte order. Among the languages, "Z" comes first and is empty,
    // then "z" holds false, which is reported before the non-ASCII key is reached. Among the
    // texts, "B" sorts before "a" and "b", so its map is the one reported.
    MessageCase const cases[] = {
        { "set as array", translations, "[]", "invalid type: sequence, expected struct TranslationSet" },
        { "set as null", translations, "null", "invalid type: null, expected struct TranslationSet" },
        { "language as text", translations, R"({"de":"x"})", "invalid type: string \"x\", expected a map" },
        { "translation as number", translations, R"({"de":{"Start":1}})",
            "invalid type: integer `1`, expected a string" },
        { "translation as null", translations, R"({"de":{"Start":null}})", "invalid type: null, expected a string" },
        { "languages in key byte order", translations, R"({"é":1,"z":{"a":false},"Z":{}})",
            "invalid type: boolean `false`, expected a string" },
        { "texts in key byte order", translations, R"({"de":{"b":2,"a":{},"B":{"x":1}}})",
            "invalid type: map, expected a string" },
        { "empty set", translations, "{}", "accepted" },
        { "set in a request", request, R"({"screens":[],"plcIp":"","translations":[]})",
            "invalid type: sequence, expected struct TranslationSet" },
    };
    expect_messages(cases);
}

}
}
