/*
 * Tests the built-in permission table that decides which IPC command keys a page may run. A Caller
 * carries a window label, the page's origin and its frame kind. admit looks the key up and checks
 * the caller against the key's entries, each with an execution context and a window pattern,
 * returning Admitted or Refused. built_in holds the fixed table, while from_rows builds one from
 * given rows so a single entry's rule can be checked on its own.
 */
#include "shell/permission_grant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using namespace hmi::shell;

// The caller that the admission cases expect to be let through: the main window, a page from the
// application's own assets, in the main frame.
Caller const main_page { "main", PageOrigin::ApplicationAssets, FrameKind::Main };

TEST(PermissionGrant, HoldsTheResolvedTableOfTheMainWindow)
{
    auto const grant = PermissionGrant::built_in();
    EXPECT_EQ(grant.key_count(), 101u);
    // More entries than keys: the three keys checked below hold two entries each, so 101 keys plus
    // 3 extra entries give 104.
    EXPECT_EQ(grant.entry_count(), 104u);

    for (auto const key : { "plugin:dialog|open", "plugin:dialog|save", "plugin:process|restart" }) {
        auto const* entries = grant.entries_for(key);
        ASSERT_NE(entries, nullptr) << key;
        EXPECT_EQ(entries->size(), 2u) << key;
    }
    auto const* version = grant.entries_for("plugin:app|version");
    ASSERT_NE(version, nullptr);
    ASSERT_EQ(version->size(), 1u);
    EXPECT_EQ(version->front().context, ExecutionContext::Local);
    EXPECT_EQ(version->front().window_pattern, "main");
}

TEST(PermissionGrant, KeysPerPluginMatchTheGrantedSets)
{
    auto const grant = PermissionGrant::built_in();
    struct Family {
        char const* prefix;
        std::size_t keys;
    };
    // Twelve plugin prefixes with the number of keys each is expected to have in the table.
    std::array const families {
        Family { "plugin:app|", 8 },
        Family { "plugin:dialog|", 3 },
        Family { "plugin:event|", 4 },
        Family { "plugin:image|", 5 },
        Family { "plugin:menu|", 22 },
        Family { "plugin:path|", 8 },
        Family { "plugin:process|", 2 },
        Family { "plugin:resources|", 1 },
        Family { "plugin:tray|", 12 },
        Family { "plugin:updater|", 4 },
        Family { "plugin:webview|", 4 },
        Family { "plugin:window|", 28 },
    };
    std::size_t total = 0;
    for (auto const& family : families) {
        auto const keys = grant.keys();
        auto const count
            = std::ranges::count_if(keys, [&](std::string const& key) { return key.starts_with(family.prefix); });
        EXPECT_EQ(static_cast<std::size_t>(count), family.keys) << family.prefix;
        total += family.keys;
    }
    // The counts add up to 101 (8+3+4+5+22+8+2+1+12+4+4+28), the key_count, so no key outside
    // these twelve prefixes is in the table.
    EXPECT_EQ(total, grant.key_count());
    // One key per family, so a table whose counts are right but whose names differ still fails.
    for (auto const* key : { "plugin:menu|set_as_help_menu_for_nsapp", "plugin:window|scene_identifier",
             "plugin:tray|set_temp_dir_path", "plugin:webview|internal_toggle_devtools",
             "plugin:path|resolve_directory", "plugin:image|from_path", "plugin:resources|close",
             "plugin:updater|download_and_install", "plugin:event|emit_to", "plugin:app|shell_version" })
        EXPECT_NE(grant.entries_for(key), nullptr) << key;
}

TEST(PermissionGrant, AdmitsOnlyGrantedCommandsFromTheMainWindowsOwnPages)
{
    auto const grant = PermissionGrant::built_in();
    struct Case {
        char const* key;
        Caller caller;
        Admission expected;
    };
    Caller const other_window { "settings", PageOrigin::ApplicationAssets, FrameKind::Main };
    Caller const remote_page { "main", PageOrigin::Other, FrameKind::Main };
    // The refused cases cover each way out: another window label, a page of another origin,
    // plugins with no grant at all (fs, deep-link), an ungranted dialog command, keys that differ
    // only in letter case or a trailing space, and a key without the plugin: prefix.
    std::array const cases {
        Case { "plugin:dialog|open", main_page, Admission::Admitted },
        Case { "plugin:dialog|save", main_page, Admission::Admitted },
        Case { "plugin:process|restart", main_page, Admission::Admitted },
        Case { "plugin:updater|check", main_page, Admission::Admitted },
        Case { "plugin:event|listen", main_page, Admission::Admitted },
        Case { "plugin:dialog|open", other_window, Admission::Refused },
        Case { "plugin:updater|check", other_window, Admission::Refused },
        Case { "plugin:dialog|open", remote_page, Admission::Refused },
        Case { "plugin:fs|read_text_file", main_page, Admission::Refused },
        Case { "plugin:fs|exists", main_page, Admission::Refused },
        Case { "plugin:deep-link|get_current", main_page, Admission::Refused },
        Case { "plugin:deep-link|is_registered", main_page, Admission::Refused },
        Case { "plugin:deep-link|register", main_page, Admission::Refused },
        Case { "plugin:deep-link|unregister", main_page, Admission::Refused },
        Case { "plugin:dialog|ask", main_page, Admission::Refused },
        Case { "plugin:dialog|OPEN", main_page, Admission::Refused },
        Case { "plugin:dialog|open ", main_page, Admission::Refused },
        Case { "export_hmi", main_page, Admission::Refused },
    };
    for (auto const& test : cases)
        EXPECT_EQ(grant.admit(test.key, test.caller), test.expected)
            << test.key << " from " << test.caller.window_label;
}

TEST(PermissionGrant, RemoteEntriesAdmitPagesFromAnywhere)
{
    // A Remote entry lets a page of any origin through, but the caller's window label must still
    // match the entry's pattern.
    std::array const rows { GrantRow { "plugin:app|version", ExecutionContext::Remote, "main" } };
    auto const grant = PermissionGrant::from_rows(rows);
    EXPECT_EQ(grant.admit("plugin:app|version", { "main", PageOrigin::Other, FrameKind::Main }), Admission::Admitted);
    EXPECT_EQ(grant.admit("plugin:app|version", { "other", PageOrigin::Other, FrameKind::Main }), Admission::Refused);
}

TEST(PermissionGrant, NotAllowedTextNamesTheCommand)
{
    EXPECT_EQ(command_not_allowed_text("plugin:fs|read_text_file"), "Command plugin:fs|read_text_file not allowed");
}

}
