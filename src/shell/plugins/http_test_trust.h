#pragma once

#include <string>

namespace hmi::shell {

// A certificate file that the update client trusts instead of the system's
// authorities. Only the updater's tests set it, for a server with a
// certificate of their own on loopback; the program never does.
void set_test_certificate_authority(std::string certificate_file);
std::string const& test_certificate_authority();

}
