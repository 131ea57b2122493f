/*
 * Tests the alarm-rule writer in two ways. One pins the exact compact JSON it writes for an empty
 * list and for rules whose texts need escaping. The other parses the output back with json::parse
 * and read_alarm_rule, and the rules that come back must equal the ones written.
 */
#include "json/reader.h"
#include "records/read.h"
#include "records/write.h"

#include <gtest/gtest.h>

namespace hmi::records {
namespace {

TEST(AlarmRulesWriter, WritesEveryMemberInFixedOrderWithoutWhitespace)
{
    EXPECT_EQ(write_alarm_rules({}), "[]");
    std::vector<AlarmRule> const rules {
        { "a1", "plc", "tank", "critical", "Tank \"A\" full\nnow" },
        { "", "", "", "", "" },
        { "a3", "plc", "p", "warning", "<b>Druck</b> zu hoch \\ ☢ \x01\t/" },
    };
    EXPECT_EQ(write_alarm_rules(rules),
        R"([{"id":"a1","source":"plc","variableName":"tank","severity":"critical","message":"Tank \"A\" full\nnow"},)"
        R"({"id":"","source":"","variableName":"","severity":"","message":""},)"
        R"({"id":"a3","source":"plc","variableName":"p","severity":"warning","message":"<b>Druck</b> zu hoch \\ ☢ \u0001\t/"}])");
}

// Whatever the texts hold, the written list reads back as the same rules.
TEST(AlarmRulesWriter, ReadsBackAsTheSameRules)
{
    std::string every_control_character;
    // Builds the 32 bytes 0x00 to 0x1f, every one of which JSON requires to be escaped inside a
    // string.
    for (char c = 0; c < 0x20; ++c)
        every_control_character.push_back(c);
    std::vector<AlarmRule> const rules {
        { every_control_character, "\x7f", "\xe2\x80\xa8\xe2\x80\xa9", "\"\\\"", "</script><!--" },
    };
    auto value = json::parse(write_alarm_rules(rules));
    ASSERT_TRUE(value.has_value()) << value.error();
    ASSERT_TRUE(value->is_array());
    std::vector<AlarmRule> read_back;
    for (json::Value const& element : value->as_array())
        read_back.push_back(*read_alarm_rule(element));
    EXPECT_EQ(read_back, rules);
}

}
}
