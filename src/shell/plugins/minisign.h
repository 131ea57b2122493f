#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace hmi::shell {

// Checks data against a minisign signature. The public key is the Base64
// of a minisign public key file (comment line, then the Base64 of "Ed", the
// 8-byte key id and the Ed25519 key); the signature is the Base64 of a
// minisign signature file. Both the signature over the data (plain "Ed" or
// BLAKE2b-prehashed "ED") and the global signature over the trusted comment
// must verify, under the same key id.
std::expected<void, std::string> verify_minisign(std::string_view public_key_base64, std::string_view signature_base64,
    std::string_view data);

}
