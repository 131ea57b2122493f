/*
 * Parses permission manifests and capability files from JSON text, then expands each capability's
 * permission and set identifiers into one entry per granted command. read_manifest and
 * read_capability share helpers that turn the first missing or wrongly typed member into error
 * text. resolve_grant runs an Expander over each capability. The Expander finds the owning
 * manifest by longest identifier prefix, tries the remaining name against that manifest's command
 * permissions before its sets, and recurses through set members while a stack catches cycles. Each
 * key takes the form "plugin:PLUGIN|COMMAND".
 */
#include "manifests.h"

#include "json/reader.h"

#include <algorithm>

namespace hmi::embed_config {

namespace {

std::expected<std::string, std::string> read_text_member(json::Object const& object, std::string_view key)
{
    auto const* member = json::find_member(object, key);
    if (!member || !member->is_string())
        return std::unexpected("missing text `" + std::string(key) + "`");
    return member->as_string();
}

std::expected<std::vector<std::string>, std::string> read_text_list(json::Value const* member, std::string_view key)
{
    if (!member || !member->is_array())
        return std::unexpected("missing list `" + std::string(key) + "`");
    std::vector<std::string> texts;
    for (auto const& element : member->as_array()) {
        if (!element.is_string())
            return std::unexpected("`" + std::string(key) + "` holds a value that is not text");
        texts.push_back(element.as_string());
    }
    return texts;
}

std::expected<json::Object, std::string> parse_object(std::string const& text)
{
    auto value = json::parse(text);
    if (!value)
        return std::unexpected(value.error());
    if (!value->is_object())
        return std::unexpected("not an object");
    return value->as_object();
}

bool is_prefix_of(std::string_view prefix, std::string_view identifier)
{
    // The prefix must be followed by ':', so "core:app" does not prefix "core:application:x", and
    // an identifier equal to the prefix is rejected because it leaves no name after it.
    return identifier.size() > prefix.size() && identifier.starts_with(prefix) && identifier[prefix.size()] == ':';
}

// The manifest an identifier belongs to is the one with the longest
// identifier that prefixes it, so "core:path:default" is core:path's set
// and "core:default" is core's.
Manifest const* owning_manifest(std::vector<Manifest> const& manifests, std::string_view identifier)
{
    // Only a strictly longer identifier replaces best, so when two manifests share an identifier
    // the earlier one wins.
    Manifest const* best = nullptr;
    for (auto const& manifest : manifests) {
        if (is_prefix_of(manifest.identifier, identifier)
            && (!best || manifest.identifier.size() > best->identifier.size()))
            best = &manifest;
    }
    return best;
}

// The manifests are held by reference and must outlive the Expander; stack holds the set
// identifiers whose members are being expanded.
struct Expander {
    std::vector<Manifest> const& manifests;
    std::vector<std::string> stack;

    std::expected<void, std::string> expand(std::string const& identifier, std::vector<std::string>& keys)
    {
        // Only sets are pushed, so a hit here means a set reached itself through its members, as
        // when A includes B and B includes A.
        if (std::ranges::find(stack, identifier) != stack.end())
            return std::unexpected("permission set `" + identifier + "` includes itself");
        auto const* manifest = owning_manifest(manifests, identifier);
        if (!manifest)
            return std::unexpected("no manifest holds `" + identifier + "`");
        // For manifest "core:path" and identifier "core:path:allow-join", the name is
        // "allow-join", skipping the ':'.
        std::string const name = identifier.substr(manifest->identifier.size() + 1);

        // Commands are matched before sets, so a set named like a command's permission is never
        // expanded; command "read_file" matches the name "allow-read-file".
        for (auto const& command : manifest->commands) {
            if (permission_identifier_for(command) == name) {
                keys.push_back("plugin:" + manifest->plugin + "|" + command);
                return {};
            }
        }
        auto const set
            = std::ranges::find(manifest->sets, name, &std::pair<std::string, std::vector<std::string>>::first);
        if (set == manifest->sets.end())
            return std::unexpected("`" + manifest->identifier + "` has no permission or set `" + name + "`");

        // The set is pushed before its members are expanded, so a member that leads back here
        // fails the check at the top of expand.
        stack.push_back(identifier);
        for (auto const& member : set->second) {
            // A bare member is qualified with this manifest's identifier, so "default" in
            // "core:path" becomes "core:path:default"; a member with ':' is used as written and
            // may name another manifest.
            std::string const full
                = member.find(':') == std::string::npos ? manifest->identifier + ":" + member : member;
            if (auto expanded = expand(full, keys); !expanded)
                return expanded;
        }
        // Popping after all members means a set reached again through a sibling is not taken for a
        // cycle; it expands again and adds its keys again.
        stack.pop_back();
        return {};
    }
};

}

std::string permission_identifier_for(std::string const& command)
{
    // For example, "read_file" becomes "allow-read-file".
    std::string identifier = "allow-" + command;
    std::ranges::replace(identifier, '_', '-');
    return identifier;
}

std::expected<Manifest, std::string> read_manifest(std::string const& text)
{
    auto object = parse_object(text);
    if (!object)
        return std::unexpected(object.error());
    Manifest manifest;
    auto identifier = read_text_member(*object, "identifier");
    auto plugin = read_text_member(*object, "plugin");
    auto commands = read_text_list(json::find_member(*object, "commands"), "commands");
    // The error comes from the first failure in the order identifier, plugin, commands.
    if (!identifier || !plugin || !commands)
        return std::unexpected(!identifier ? identifier.error() : !plugin ? plugin.error() : commands.error());
    manifest.identifier = *identifier;
    manifest.plugin = *plugin;
    manifest.commands = *commands;

    auto const* sets = json::find_member(*object, "sets");
    if (!sets || !sets->is_object())
        return std::unexpected("missing object `sets`");
    for (auto const& [name, members] : sets->as_object()) {
        // The set's name serves as the key in error text, and one set whose list is bad or
        // contains non-text values fails the whole manifest.
        auto list = read_text_list(&members, name);
        if (!list)
            return std::unexpected(list.error());
        manifest.sets.emplace_back(name, *list);
    }
    return manifest;
}

std::expected<Capability, std::string> read_capability(std::string const& text)
{
    auto object = parse_object(text);
    if (!object)
        return std::unexpected(object.error());
    Capability capability;
    auto identifier = read_text_member(*object, "identifier");
    auto windows = read_text_list(json::find_member(*object, "windows"), "windows");
    auto permissions = read_text_list(json::find_member(*object, "permissions"), "permissions");
    if (!identifier || !windows || !permissions)
        return std::unexpected(!identifier ? identifier.error() : !windows ? windows.error() : permissions.error());
    // "local" must be present and boolean; there is no fallback when it is absent.
    auto const* local = json::find_member(*object, "local");
    if (!local || !local->is_bool())
        return std::unexpected("missing boolean `local`");
    capability.identifier = *identifier;
    capability.local = local->as_bool();
    capability.windows = *windows;
    capability.permissions = *permissions;
    return capability;
}

std::expected<std::vector<ResolvedEntry>, std::string> resolve_grant(std::vector<Manifest> const& manifests,
    std::vector<Capability> const& capabilities)
{
    std::vector<ResolvedEntry> entries;
    for (auto const& capability : capabilities) {
        // A grant row carries one window pattern; a capability for several
        // windows would need rows that hold a list.
        if (capability.windows.size() != 1)
            return std::unexpected("capability `" + capability.identifier + "` must name exactly one window");
        // Each capability gets a fresh Expander with an empty stack.
        Expander expander { manifests, {} };
        std::vector<std::string> keys;
        for (auto const& permission : capability.permissions) {
            if (auto expanded = expander.expand(permission, keys); !expanded)
                return std::unexpected("capability `" + capability.identifier + "`: " + expanded.error());
        }
        // The keys are moved because the vector is discarded after this loop; every key shares the
        // capability's local flag and single window.
        for (auto& key : keys)
            entries.push_back({ std::move(key), capability.local, capability.windows.front() });
    }
    return entries;
}

}
