#pragma once

#include <span>
#include <string>
#include <string_view>

namespace hmi::shell {

// The policy served with an HTML page: the configured policy with each hash
// source added, in order, to the end of its script-src directive. A policy
// without script-src is served as it is, so the hashes never widen what
// default-src allows.
std::string policy_with_script_hashes(std::string_view policy, std::span<std::string_view const> table_hashes,
    std::span<std::string_view const> page_hashes);

}
