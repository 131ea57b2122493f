/*
 * Expectation texts for record-reading messages; array_form_expectation builds on
 * record_expectation, so ("AlarmRule", 5) gives "struct AlarmRule with 5 elements".
 */
#include "records/record_reader.h"

namespace hmi::records {

std::string record_expectation(std::string_view name)
{
    return "struct " + std::string(name);
}

std::string array_form_expectation(std::string_view name, std::size_t field_count)
{
    return record_expectation(name) + " with " + std::to_string(field_count) + " elements";
}

std::string_view extra_elements_expectation()
{
    return "fewer elements in array";
}

std::string_view list_expectation()
{
    return "a sequence";
}

}
