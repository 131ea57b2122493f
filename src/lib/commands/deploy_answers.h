#pragma once

#include <string>
#include <string_view>

namespace hmi::commands {

// The answer texts of the two deploy commands, each written in one place.
inline constexpr std::string_view rpi5_deploy_success_text = "Deployed to RPi5 successfully";
inline constexpr std::string_view esp32_deploy_success_text = "Deployed successfully";

// The HTTP client's texts: a request that cannot be built, one that got no
// status, and a chain of redirects that went on too long.
std::string builder_error_text();
std::string send_error_text(std::string_view url);
std::string redirect_error_text(std::string_view url);

// "Deploy failed: HTTP 404 Not Found" for a final status outside 2xx.
std::string status_failure_text(long status);

// The standard reason phrase of a status code, or "<unknown status code>".
std::string_view standard_reason_phrase(long status);

}
