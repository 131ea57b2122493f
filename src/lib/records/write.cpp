/*
 * Writes alarm rules as a compact JSON array by hand. Each rule becomes an object with its five
 * members in a fixed order, every value quoted as a string by the JSON writer, with no spaces
 * between tokens.
 */
#include "records/write.h"

#include "json/writer.h"

namespace hmi::records {

namespace {

void append_member(std::string& out, std::string_view key, std::string const& text)
{
    json::append_quoted(out, key);
    out.push_back(':');
    json::append_quoted(out, text);
}

void append_rule(std::string& out, AlarmRule const& rule)
{
    out.push_back('{');
    append_member(out, "id", rule.id);
    out.push_back(',');
    append_member(out, "source", rule.source);
    out.push_back(',');
    append_member(out, "variableName", rule.variableName);
    out.push_back(',');
    append_member(out, "severity", rule.severity);
    out.push_back(',');
    append_member(out, "message", rule.message);
    out.push_back('}');
}

}

std::string write_alarm_rules(std::vector<AlarmRule> const& rules)
{
    std::string out = "[";
    for (std::size_t index = 0; index < rules.size(); ++index) {
        // A comma goes only between rules, so an empty list gives "[]" and one rule gives
        // "[{...}]".
        if (index > 0)
            out.push_back(',');
        append_rule(out, rules[index]);
    }
    out.push_back(']');
    return out;
}

}
