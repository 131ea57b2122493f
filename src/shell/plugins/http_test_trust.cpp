/*
 * Keeps one certificate path in a function-local static that set_test_certificate_authority
 * replaces and test_certificate_authority reads; it is empty until set.
 */
#include "shell/plugins/http_test_trust.h"

namespace hmi::shell {

namespace {

std::string& certificate_storage()
{
    static std::string certificate_file;
    return certificate_file;
}

}

void set_test_certificate_authority(std::string certificate_file)
{
    certificate_storage() = std::move(certificate_file);
}

std::string const& test_certificate_authority()
{
    return certificate_storage();
}

}
