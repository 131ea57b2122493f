/*
 * Checks the kiosk parts of an export page: the connection-lost overlay and the fullscreen button
 * are compared whole, and the kiosk script only at its start and end.
 */
#include "export/kiosk.h"

#include <gtest/gtest.h>

namespace hmi::exporter {
namespace {

// At z-index 300 the overlay sits above the PIN modal (200) and the alarm banner (99) as their
// tests give them. Its Reconnect button hides the overlay before it calls connectWS.
TEST(KioskMarkup, ConnectionLostOverlayCoversEveryLayer)
{
    EXPECT_EQ(connection_lost_html(),
        "<div id=\"connection-lost\" style=\"display:none;position:fixed;inset:0;z-index:300;background:rgba(0,0,0,0.85);align-items:center;justify-content:center;flex-direction:column\">\n"
        "<div style=\"font-size:48px;color:#ef4444;margin-bottom:16px\">\xE2\x9A\xA0</div>\n"
        "<div style=\"font-size:20px;color:#ccc;margin-bottom:8px\">Connection Lost</div>\n"
        "<div style=\"font-size:12px;color:#666;margin-bottom:24px\">Check PLC connection and network</div>\n"
        "<button onclick=\"hideConnectionLost();connectWS();\" style=\"background:#2a2a3a;color:#ccc;border:1px solid #444;border-radius:6px;padding:8px 24px;cursor:pointer;font-size:14px\">Reconnect</button>\n"
        "</div>");
}

TEST(KioskMarkup, FullscreenButton)
{
    EXPECT_EQ(fullscreen_button_html(),
        "<button onclick=\"goFullscreen()\" style=\"background:none;border:none;color:#666;cursor:pointer;font-size:11px\" title=\"Fullscreen\">\xE2\x9B\xB6</button>");
}

// The watchdog variables, with a timeout of 30000, come first, and the script ends by calling
// resetWatchdog and then requestWakeLock, so the watchdog is armed as soon as the page loads.
TEST(KioskScript, DeclaresTheWatchdogAndArmsItAtLoad)
{
    std::string_view const script = kiosk_js();
    EXPECT_TRUE(script.starts_with("// --- Kiosk ---\n"
                                   "var watchdogTimer = null;\n"
                                   "var watchdogTimeout = 30000;\n"));
    EXPECT_TRUE(script.ends_with("\nresetWatchdog();\nrequestWakeLock();"));
}

}
}
