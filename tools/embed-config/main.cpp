// hmi-embed-config: turns the configuration sources of config/ into one C++
// header of constants, so the program reads no configuration at run time.
//
//   hmi-embed-config --output HEADER --app app.json [--endpoint URL]
//       [--pubkey KEY] --manifest FILE... --capability FILE...
//
// --endpoint and --pubkey replace the updater's settings, so a build can
// point the self-update at its own server and key pair.

#include "cpp_text.h"
#include "manifests.h"

#include "json/reader.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using namespace hmi;
using namespace hmi::embed_config;

// Paths and overrides taken from the command line; empty strings mean the option was not given.
struct Arguments {
    std::string output;
    std::string app;
    std::string endpoint;
    std::string pubkey;
    std::vector<std::string> manifests;
    std::vector<std::string> capabilities;
};

// Ends the process with status 1, so callers can use it where a value would otherwise be needed,
// as in member_at.
[[noreturn]] void fail(std::string const& message)
{
    std::cerr << "hmi-embed-config: " << message << "\n";
    std::exit(1);
}

Arguments read_arguments(int argc, char** argv)
{
    Arguments arguments;
    // Options are read as flag and value pairs; --manifest and --capability may repeat and keep
    // their order.
    for (int index = 1; index + 1 < argc; index += 2) {
        std::string_view const flag = argv[index];
        std::string const value = argv[index + 1];
        if (flag == "--output")
            arguments.output = value;
        else if (flag == "--app")
            arguments.app = value;
        else if (flag == "--endpoint")
            arguments.endpoint = value;
        else if (flag == "--pubkey")
            arguments.pubkey = value;
        else if (flag == "--manifest")
            arguments.manifests.push_back(value);
        else if (flag == "--capability")
            arguments.capabilities.push_back(value);
        else
            fail("unknown option " + std::string(flag));
    }
    // These two are required; every other option has a default or may be left empty.
    if (arguments.output.empty() || arguments.app.empty())
        fail("--output and --app are needed");
    return arguments;
}

std::string read_file(std::string const& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        fail("cannot read " + path);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Walks object members one key at a time, building a path such as "/build/devUrl" for the error
// message; a non-object on the way fails like a missing key.
json::Value const& member_at(json::Value const& value, std::initializer_list<std::string_view> path)
{
    json::Value const* current = &value;
    std::string where;
    for (auto const key : path) {
        where += "/" + std::string(key);
        json::Value const* next = current->is_object() ? json::find_member(current->as_object(), key) : nullptr;
        if (!next)
            fail("app.json lacks " + where);
        current = next;
    }
    return *current;
}

std::string const& text_at(json::Value const& value, std::initializer_list<std::string_view> path)
{
    auto const& member = member_at(value, path);
    if (!member.is_string())
        fail("an app.json entry that must be text is not");
    return member.as_string();
}

std::uint64_t unsigned_at(json::Value const& value, std::initializer_list<std::string_view> path)
{
    auto const& member = member_at(value, path);
    // Only the unsigned alternative is accepted, so a negative or fractional width or height stops
    // the build.
    if (!member.holds<json::Unsigned>())
        fail("an app.json entry that must be an unsigned integer is not");
    return member.get<json::Unsigned>();
}

struct SemanticVersion {
    std::uint64_t major, minor, patch;
};

// Reads exactly three dot-separated decimal numbers; for example, "1.4.10" gives 1, 4 and 10,
// while "1.4" fails at the missing dot and "1.4.10-rc" fails on the text left over.
SemanticVersion parse_version(std::string const& text)
{
    SemanticVersion version {};
    char const* position = text.data();
    char const* const end = text.data() + text.size();
    std::uint64_t* parts[] = { &version.major, &version.minor, &version.patch };
    for (std::size_t index = 0; index < 3; ++index) {
        auto const [next, error] = std::from_chars(position, end, *parts[index]);
        // next == position catches an empty part such as "1..2", which from_chars reports as an
        // error anyway.
        if (error != std::errc {} || next == position)
            fail("version " + text + " is not MAJOR.MINOR.PATCH");
        position = next;
        if (index < 2) {
            if (position == end || *position != '.')
                fail("version " + text + " is not MAJOR.MINOR.PATCH");
            ++position;
        }
    }
    if (position != end)
        fail("version " + text + " is not MAJOR.MINOR.PATCH");
    return version;
}

// Emits a sized std::array of string_views; the element count comes from texts, so it always
// matches the initializers.
std::string text_array(std::string const& name, std::vector<std::string> const& texts)
{
    std::string out
        = "inline constexpr std::array<std::string_view, " + std::to_string(texts.size()) + "> " + name + " {";
    for (auto const& text : texts)
        out += "\n    std::string_view(" + cpp_string_literal(text) + "),";
    return out + "\n};\n";
}

std::vector<std::string> texts_at(json::Value const& value, std::initializer_list<std::string_view> path)
{
    auto const& member = member_at(value, path);
    if (!member.is_array())
        fail("an app.json entry that must be a list is not");
    std::vector<std::string> texts;
    // Every element must be text; one element of another kind fails the whole list.
    for (auto const& element : member.as_array()) {
        if (!element.is_string())
            fail("a list of app.json holds a value that is not text");
        texts.push_back(element.as_string());
    }
    return texts;
}

json::Value plugin_settings_with_overrides(json::Value const& app, Arguments const& arguments)
{
    // Works on a copy, so the overrides never touch the parsed app.json.
    json::Value settings = member_at(app, { "plugins" });
    auto& updater = settings.as_object()["updater"];
    // An updater entry that is not an object fails the build before any override is written into
    // it.
    if (!updater.is_object())
        fail("app.json lacks /plugins/updater");
    if (!arguments.endpoint.empty())
        updater.as_object()["endpoints"] = json::Array { json::Value(arguments.endpoint) };
    if (!arguments.pubkey.empty())
        updater.as_object()["pubkey"] = json::Value(arguments.pubkey);
    return settings;
}

std::string windows_constant(json::Value const& app)
{
    auto const& windows = member_at(app, { "windows" });
    if (!windows.is_array())
        fail("app.json /windows is not a list");
    // Double braces because std::array wraps a built-in array of aggregates.
    std::string out
        = "inline constexpr std::array<WindowConstants, " + std::to_string(windows.as_array().size()) + "> windows {{";
    for (auto const& window : windows.as_array()) {
        // Each window needs label, url, title, width and height; any missing or wrongly typed
        // entry fails the build.
        out += "\n    { " + cpp_string_literal(text_at(window, { "label" })) + ", "
            + cpp_string_literal(text_at(window, { "url" })) + ", " + cpp_string_literal(text_at(window, { "title" }))
            + ", " + std::to_string(unsigned_at(window, { "width" })) + ", "
            + std::to_string(unsigned_at(window, { "height" })) + " },";
    }
    return out + "\n}};\n";
}

std::string bundle_properties_constant(json::Value const& app)
{
    auto const& properties = member_at(app, { "bundleProperties" });
    if (!properties.is_array())
        fail("app.json /bundleProperties is not a list");
    std::string out = "inline constexpr std::array<BundleProperty, " + std::to_string(properties.as_array().size())
        + "> bundle_properties {{";
    for (auto const& pair : properties.as_array()) {
        // Each property must be a list of exactly two texts.
        if (!pair.is_array() || pair.as_array().size() != 2 || !pair.as_array()[0].is_string()
            || !pair.as_array()[1].is_string())
            fail("a bundle property is not a pair of texts");
        out += "\n    { " + cpp_string_literal(pair.as_array()[0].as_string()) + ", "
            + cpp_string_literal(pair.as_array()[1].as_string()) + " },";
    }
    return out + "\n}};\n";
}

std::string manifests_constant(std::vector<Manifest> const& manifests)
{
    // Holds the helper arrays; the table they refer to is appended last, because a constexpr
    // definition can only name constants declared before it.
    std::string out;
    std::string table
        = "inline constexpr std::array<ManifestConstant, " + std::to_string(manifests.size()) + "> manifests {{";
    for (std::size_t index = 0; index < manifests.size(); ++index) {
        auto const& manifest = manifests[index];
        // Names follow the manifest's position; for example, manifest 0 with two commands yields
        // manifest_0_command_0, manifest_0_command_1 and manifest_0_permissions with two rows.
        std::string const prefix = "manifest_" + std::to_string(index);
        std::string permissions = "inline constexpr std::array<PermissionConstant, "
            + std::to_string(manifest.commands.size()) + "> " + prefix + "_permissions {{";
        for (std::size_t command = 0; command < manifest.commands.size(); ++command) {
            std::string const name = prefix + "_command_" + std::to_string(command);
            // Each command gets its own one-element array, so a permission row points to a list
            // just as a set row does.
            out += text_array(name, { manifest.commands[command] });
            permissions += "\n    { "
                + cpp_string_literal(manifest.identifier + ":" + permission_identifier_for(manifest.commands[command]))
                + ", " + name + " },";
        }
        out += permissions + "\n}};\n";
        std::string sets = "inline constexpr std::array<PermissionSetConstant, " + std::to_string(manifest.sets.size())
            + "> " + prefix + "_sets {{";
        for (std::size_t set = 0; set < manifest.sets.size(); ++set) {
            std::string const name = prefix + "_set_" + std::to_string(set);
            out += text_array(name, manifest.sets[set].second);
            // Set names are qualified with the manifest identifier, in the same "identifier:name"
            // form as permission keys.
            sets += "\n    { " + cpp_string_literal(manifest.identifier + ":" + manifest.sets[set].first) + ", " + name
                + " },";
        }
        out += sets + "\n}};\n";
        table += "\n    { " + cpp_string_literal(manifest.identifier) + ", " + prefix + "_permissions, " + prefix
            + "_sets },";
    }
    return out + table + "\n}};\n";
}

std::string grant_constant(std::vector<ResolvedEntry> const& entries)
{
    std::string out = "inline constexpr std::array<GrantRow, " + std::to_string(entries.size()) + "> grant_rows {{";
    for (auto const& entry : entries) {
        // The entry's local flag chooses between the two execution contexts.
        out += "\n    { " + cpp_string_literal(entry.key) + ", ExecutionContext::" + (entry.local ? "Local" : "Remote")
            + ", " + cpp_string_literal(entry.window_pattern) + " },";
    }
    return out + "\n}};\n";
}

std::string text_constant(std::string const& name, std::string const& text)
{
    return "inline constexpr std::string_view " + name + " = " + cpp_string_literal(text) + ";\n";
}

std::string header_text(json::Value const& app, Arguments const& arguments, std::vector<Manifest> const& manifests,
    std::vector<ResolvedEntry> const& grant)
{
    std::string const& version = text_at(app, { "version" });
    // Parsed before any output is built, so a malformed package version stops the build early.
    auto const semantic = parse_version(text_at(app, { "package", "version" }));
    std::string out
        = "// Generated by hmi-embed-config from config/; edit those files instead.\n#pragma once\n\n"
          "#include \"json/value.h\"\n#include \"shell/config_types.h\"\n\n#include <array>\n#include <string_view>\n\n"
          "namespace hmi::shell::config_data {\n\n";
    out += text_constant("product_name", text_at(app, { "productName" }));
    out += text_constant("version", version);
    out += text_constant("identifier", text_at(app, { "identifier" }));
    out += text_constant("development_url", text_at(app, { "build", "devUrl" }));
    out += text_constant("frontend_dist", text_at(app, { "build", "frontendDist" }));
    out += text_constant("content_security_policy", text_at(app, { "security", "csp" }));
    out += windows_constant(app);
    out += text_array("bundle_icons", texts_at(app, { "bundle", "icon" }));
    out += text_constant("package_name", text_at(app, { "package", "name" }));
    out += text_constant("package_version", text_at(app, { "package", "version" }));
    out += "inline constexpr unsigned long long package_version_major = " + std::to_string(semantic.major) + ";\n";
    out += "inline constexpr unsigned long long package_version_minor = " + std::to_string(semantic.minor) + ";\n";
    out += "inline constexpr unsigned long long package_version_patch = " + std::to_string(semantic.patch) + ";\n";
    out += text_array("package_authors", texts_at(app, { "package", "authors" }));
    out += text_constant("package_description", text_at(app, { "package", "description" }));
    out += text_constant("package_executable", text_at(app, { "package", "packageName" }));
    out += bundle_properties_constant(app);
    out += manifests_constant(manifests);
    out += grant_constant(grant);
    // Plugin settings are emitted as a function that builds a fresh json::Value at each call, not
    // as a constant.
    out += "\n// Built from constants at each call; nothing is parsed.\ninline hmi::json::Value plugin_settings()\n{\n    return "
        + cpp_json_expression(plugin_settings_with_overrides(app, arguments)) + ";\n}\n";
    return out + "\n}\n";
}

}

// An exception ends the build step with its message, which is what a
// generator that cannot write its header should do.
int main(int argc, char** argv) // NOLINT(bugprone-exception-escape)
{
    auto const arguments = read_arguments(argc, argv);
    auto app = json::parse(read_file(arguments.app));
    // A parse failure and a top level that is not an object get the same message.
    if (!app || !app->is_object())
        fail(arguments.app + " is not a JSON object");

    std::vector<Manifest> manifests;
    for (auto const& path : arguments.manifests) {
        auto manifest = read_manifest(read_file(path));
        // Errors name the file, so the failing source can be found among many manifests.
        if (!manifest)
            fail(path + ": " + manifest.error());
        manifests.push_back(std::move(*manifest));
    }
    std::vector<Capability> capabilities;
    for (auto const& path : arguments.capabilities) {
        auto capability = read_capability(read_file(path));
        if (!capability)
            fail(path + ": " + capability.error());
        capabilities.push_back(std::move(*capability));
    }
    // Resolves the capabilities against the parsed manifests; any error ends the build before
    // anything is written.
    auto grant = resolve_grant(manifests, capabilities);
    if (!grant)
        fail(grant.error());

    std::string const text = header_text(*app, arguments, manifests, *grant);
    // Written next to the output and renamed over it, so a failed run leaves no partly written
    // header at the output path.
    std::string const temporary = arguments.output + ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << text;
        // Checked inside the block, while the stream is still open, so a failed write stops the
        // build before the rename.
        if (!stream)
            fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), arguments.output.c_str()) != 0)
        fail("cannot write " + arguments.output);
    return 0;
}
