#pragma once

#include "json/value.h"
#include "shell/config.h"

#include <expected>
#include <optional>
#include <string>

namespace hmi::shell {

// What the update endpoint answers when a release exists for the asking
// target: a JSON object {version, notes, pub_date, url, signature}, where
// signature is the Base64 of the minisign signature of the file at url.
// An answer of status 204 means there is none.
struct UpdateRelease {
    std::string version;
    std::string notes;
    std::string date;
    std::string url;
    std::string signature;
    json::Value raw;
};

std::expected<UpdateRelease, std::string> read_update_release(std::string_view body);
std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);
bool is_newer(SemanticVersion const& candidate, SemanticVersion const& current);

// The endpoint template with "{{target}}", "{{arch}}" and
// "{{current_version}}" filled in.
std::string fill_endpoint(std::string endpoint, std::string_view target, std::string_view arch,
    std::string_view current_version);

}
