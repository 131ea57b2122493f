#include "records/read.h"

#include "records/field_values.h"
#include "records/messages.h"
#include "records/record_reader.h"

namespace hmi::records {

namespace {

using Language = TranslationSet::mapped_type;

// One language: source text to translated text. Members come in ascending
// key-byte order, so the first failing text is the one under the smallest key.
std::expected<Language, std::string> read_language(json::Value const& value)
{
    if (!value.is_object())
        return std::unexpected(invalid_type(value, "a map"));
    Language language;
    for (auto const& [source, translated] : value.as_object()) {
        auto text = read_text(translated);
        if (!text)
            return std::unexpected(std::move(text.error()));
        language.emplace(source, std::move(*text));
    }
    return language;
}

}

std::expected<TranslationSet, std::string> read_translation_set(json::Value const& value)
{
    if (!value.is_object())
        return std::unexpected(invalid_type(value, record_expectation("TranslationSet")));
    TranslationSet set;
    for (auto const& [code, texts] : value.as_object()) {
        auto language = read_language(texts);
        if (!language)
            return std::unexpected(std::move(language.error()));
        set.emplace(code, std::move(*language));
    }
    return set;
}

}
