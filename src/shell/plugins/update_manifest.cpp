/*
 * Turns the update server's answer into an UpdateRelease, parses and compares MAJOR.MINOR.PATCH
 * versions, and fills the placeholders of an endpoint template. read_update_release requires
 * version, url and signature as text and keeps the whole parsed object in raw. The updater then
 * parses the release's version with parse_semantic_version and compares it to the running version
 * with is_newer. It fills each configured endpoint with fill_endpoint before fetching it.
 */
#include "shell/plugins/update_manifest.h"

#include "json/reader.h"
#include "shell/plugins/arguments.h"

#include <charconv>
#include <tuple>

namespace hmi::shell {

std::expected<UpdateRelease, std::string> read_update_release(std::string_view body)
{
    auto value = json::parse(body);
    if (!value)
        return std::unexpected("the update server's answer is not JSON: " + value.error());
    if (!value->is_object())
        return std::unexpected("the update server's answer is not a JSON object");
    auto const& object = value->as_object();
    auto version = required_text(object, "version");
    auto url = required_text(object, "url");
    auto signature = required_text(object, "signature");
    // When more than one field is missing, the message names only the first missing one, checked
    // in the order version, url, signature.
    if (!version || !url || !signature)
        return std::unexpected("the update server's answer lacks "
            + std::string(!version ? "version"
                    : !url         ? "url"
                                   : "signature"));
    // A missing notes or pub_date becomes an empty string, so the caller must treat an empty date
    // as absent.
    return UpdateRelease {
        *version,
        optional_text(object, "notes").value_or(""),
        optional_text(object, "pub_date").value_or(""),
        *url,
        *signature,
        *value,
    };
}

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text)
{
    std::string_view rest = text;
    // A single leading v is allowed, so "v1.2.3" parses like "1.2.3"; error messages still quote
    // the text as given.
    if (rest.starts_with('v'))
        rest.remove_prefix(1);
    SemanticVersion version {};
    std::uint64_t* parts[] = { &version.major, &version.minor, &version.patch };
    for (std::size_t index = 0; index < 3; ++index) {
        // from_chars on an unsigned type accepts no sign or leading space, so "-1" or " 1" fails
        // here, and a number beyond 64 bits fails with result_out_of_range.
        auto const [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), *parts[index]);
        if (error != std::errc {} || end == rest.data())
            return std::unexpected("the update's version " + std::string(text) + " is not MAJOR.MINOR.PATCH");
        // Advances past exactly the digits just read, leaving rest at the separator or the end.
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        if (index < 2) {
            if (!rest.starts_with('.'))
                return std::unexpected("the update's version " + std::string(text) + " is not MAJOR.MINOR.PATCH");
            rest.remove_prefix(1);
        }
    }
    // Anything after the patch number is refused rather than ignored, such as the "-rc1" in
    // "1.2.3-rc1".
    if (!rest.empty())
        return std::unexpected("the update's version " + std::string(text) + " is not MAJOR.MINOR.PATCH");
    return version;
}

bool is_newer(SemanticVersion const& candidate, SemanticVersion const& current)
{
    // The tuple comparison is lexicographic: 1.10.0 is newer than 1.9.9 because major ties and
    // minor 10 exceeds 9; equal versions are not newer.
    return std::tie(candidate.major, candidate.minor, candidate.patch)
        > std::tie(current.major, current.minor, current.patch);
}

std::string fill_endpoint(std::string endpoint, std::string_view target, std::string_view arch,
    std::string_view current_version)
{
    struct Placeholder {
        std::string_view name;
        std::string_view value;
    };
    for (auto const& placeholder : { Placeholder { "{{target}}", target }, Placeholder { "{{arch}}", arch },
             Placeholder { "{{current_version}}", current_version } }) {
        // The search resumes after the inserted value, so a value that contains its own
        // placeholder is not expanded again. The placeholders are filled one after another, so a
        // target value that contains "{{arch}}" is filled by the later pass.
        for (auto at = endpoint.find(placeholder.name); at != std::string::npos;
            at = endpoint.find(placeholder.name, at + placeholder.value.size()))
            endpoint.replace(at, placeholder.name.size(), placeholder.value);
    }
    return endpoint;
}

}
