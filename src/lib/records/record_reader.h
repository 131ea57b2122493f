#pragma once

// The two forms in which a record arrives, written once for every record:
// each record describes its fields in a table (key, presence and how the
// value is read into the record), in declaration order, so that a field's
// place in the table is also its element index in the array form.

#include "json/value.h"
#include "records/messages.h"

#include <bitset>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hmi::records {

using Status = std::expected<void, std::string>;

// A defaulted field takes the default member initializer of its record when
// absent; an optional one stays empty. Only an optional field accepts null,
// which then means absent.
enum class Presence {
    Required,
    Defaulted,
    Optional,
};

template<typename Record>
struct Field {
    std::string_view key;
    Presence presence;
    Status (*read)(json::Value const& value, Record& record);
};

// How many fields the object form can keep track of.
inline constexpr std::size_t max_record_fields = 16;

template<typename Record>
struct RecordShape {
    template<std::size_t Count>
    consteval RecordShape(std::string_view record_name, Field<Record> const (&table)[Count])
        : name(record_name)
        , fields(table)
    {
        static_assert(Count <= max_record_fields, "the object form tracks at most max_record_fields fields");
    }

    std::string_view name;
    std::span<Field<Record> const> fields;
};

// "struct NAME": what a place that holds the record expects.
std::string record_expectation(std::string_view name);
// "struct NAME with COUNT elements": what a too short array form lacks.
std::string array_form_expectation(std::string_view name, std::size_t field_count);
// What an array form with elements beyond the last field expects.
std::string_view extra_elements_expectation();
// What a list field expects.
std::string_view list_expectation();

template<typename>
struct MemberOf;

template<typename Record, typename Type>
struct MemberOf<Type Record::*> {
    using record = Record;
};

// The reading step of one field: the value read by ReadValue, stored in
// Member. ReadValue gives std::expected of the member's type (or of the
// type an optional member holds).
template<auto Member, auto ReadValue>
Status read_into(json::Value const& value, typename MemberOf<decltype(Member)>::record& record)
{
    auto result = ReadValue(value);
    if (!result)
        return std::unexpected(std::move(result.error()));
    record.*Member = std::move(*result);
    return {};
}

template<typename Record>
Status read_field(Field<Record> const& field, json::Value const& value, Record& record)
{
    if (field.presence == Presence::Optional && value.is_null())
        return {};
    return field.read(value, record);
}

template<typename Record>
std::optional<std::size_t> field_position(RecordShape<Record> const& shape, std::string_view key)
{
    for (std::size_t position = 0; position < shape.fields.size(); ++position) {
        if (shape.fields[position].key == key)
            return position;
    }
    return std::nullopt;
}

// The object form. Absent fields keep the record's default member
// initializers, which are the listed defaults (step 5).
template<typename Record>
std::expected<Record, std::string> read_object_form(json::Object const& object, RecordShape<Record> const& shape)
{
    Record record;
    std::bitset<max_record_fields> seen;
    // Steps 1 to 3: the object iterates in ascending key-byte order; a key
    // the record lacks is passed over without looking at its value, and the
    // first failing value ends the reading with its message unchanged.
    for (auto const& [key, value] : object) {
        auto const position = field_position(shape, key);
        if (!position)
            continue;
        if (auto status = read_field(shape.fields[*position], value, record); !status)
            return std::unexpected(std::move(status.error()));
        seen.set(*position);
    }
    // Step 4: only after every member, so a wrong value is reported before
    // a missing one; the first missing field in declaration order is named.
    for (std::size_t position = 0; position < shape.fields.size(); ++position) {
        Field<Record> const& field = shape.fields[position];
        if (field.presence == Presence::Required && !seen.test(position))
            return std::unexpected(missing_field(field.key));
    }
    return record;
}

// The array form: the elements are the fields in declaration order.
template<typename Record>
std::expected<Record, std::string> read_array_form(json::Array const& elements, RecordShape<Record> const& shape)
{
    Record record;
    auto const fields = shape.fields;
    for (std::size_t position = 0; position < fields.size(); ++position) {
        // Step 2: past the array's end, defaults and absent optional fields
        // are taken up to the first required field, which is then missing.
        if (position >= elements.size()) {
            if (fields[position].presence == Presence::Required)
                return std::unexpected(invalid_length(position, array_form_expectation(shape.name, fields.size())));
            continue;
        }
        // Step 1.
        if (auto status = read_field(fields[position], elements[position], record); !status)
            return std::unexpected(std::move(status.error()));
    }
    // Step 3.
    if (elements.size() > fields.size())
        return std::unexpected(invalid_length(elements.size(), extra_elements_expectation()));
    return record;
}

template<typename Record>
std::expected<Record, std::string> read_record(json::Value const& value, RecordShape<Record> const& shape)
{
    if (value.is_object())
        return read_object_form(value.as_object(), shape);
    if (value.is_array())
        return read_array_form(value.as_array(), shape);
    return std::unexpected(invalid_type(value, record_expectation(shape.name)));
}

// A list of records: every element read by ReadRecord, which names the record
// when an element is neither an object nor an array; the first failing element
// ends the reading.
template<typename Record, auto ReadRecord>
std::expected<std::vector<Record>, std::string> read_list(json::Value const& value)
{
    if (!value.is_array())
        return std::unexpected(invalid_type(value, list_expectation()));
    auto const& elements = value.as_array();
    std::vector<Record> records;
    records.reserve(elements.size());
    for (json::Value const& element : elements) {
        auto record = ReadRecord(element);
        if (!record)
            return std::unexpected(std::move(record.error()));
        records.push_back(std::move(*record));
    }
    return records;
}

}
