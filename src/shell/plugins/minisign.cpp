/*
 * Verifies minisign signatures with libsodium: both inputs are Base64 of whole minisign files,
 * decoded by from_base64 and split by lines_of, and the second line of each is Base64 again.
 * read_public_key takes the key id and Ed25519 key from the key file; verify_minisign checks the
 * signature's algorithm and key id, verifies the data signature, then the global signature over
 * the data signature followed by the trusted comment. Each failure returns its own text and stops
 * the later checks.
 */
#include "shell/plugins/minisign.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <vector>

namespace hmi::shell {

namespace {

using Bytes = std::vector<unsigned char>;

std::expected<Bytes, std::string> from_base64(std::string_view text, std::string_view what)
{
    if (text.empty())
        return std::unexpected("the " + std::string(what) + " is empty");
    // Base64 never decodes to more bytes than it has characters, so text.size() is enough room;
    // the vector is shrunk to the decoded length afterwards.
    Bytes bytes(text.size());
    std::size_t length = 0;
    // Line breaks are ignored inside the text, so a wrapped Base64 block still decodes.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), "\r\n", &length, nullptr,
            sodium_base64_VARIANT_ORIGINAL)
        != 0)
        return std::unexpected("the " + std::string(what) + " is not valid Base64");
    bytes.resize(length);
    return bytes;
}

std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    // A final newline adds no empty line: "a\nb\n" gives a and b, while "a\n\nb" keeps the empty
    // middle line.
    while (!text.empty()) {
        auto const end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

struct PublicKey {
    std::array<unsigned char, 8> key_id;
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key;
};

std::expected<PublicKey, std::string> read_public_key(std::string_view base64)
{
    auto file = from_base64(base64, "updater public key");
    if (!file)
        return std::unexpected(file.error());
    auto const lines = lines_of(std::string_view(reinterpret_cast<char const*>(file->data()), file->size()));
    if (lines.size() < 2)
        return std::unexpected("the updater public key is not a minisign public key");
    auto raw = from_base64(lines[1], "updater public key");
    // 42 bytes: the two algorithm bytes, the 8-byte key id and the 32-byte Ed25519 public key,
    // copied out at offsets 2 and 10.
    if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd')
        return std::unexpected("the updater public key is not a minisign Ed25519 key");
    PublicKey key;
    std::memcpy(key.key_id.data(), raw->data() + 2, 8);
    std::memcpy(key.key.data(), raw->data() + 10, crypto_sign_PUBLICKEYBYTES);
    return key;
}

}

std::expected<void, std::string> verify_minisign(std::string_view public_key_base64, std::string_view signature_base64,
    std::string_view data)
{
    if (sodium_init() < 0)
        return std::unexpected("the signature library cannot start");
    auto key = read_public_key(public_key_base64);
    if (!key)
        return std::unexpected(key.error());

    auto file = from_base64(signature_base64, "update signature");
    if (!file)
        return std::unexpected(file.error());
    auto const lines = lines_of(std::string_view(reinterpret_cast<char const*>(file->data()), file->size()));
    constexpr std::string_view trusted_prefix = "trusted comment: ";
    if (lines.size() < 4 || !lines[2].starts_with(trusted_prefix))
        return std::unexpected("the update signature is not a minisign signature");

    auto signature = from_base64(lines[1], "update signature");
    // 74 bytes: the two algorithm bytes, the 8-byte key id and the 64-byte Ed25519 signature that
    // starts at offset 10.
    if (!signature || signature->size() != 74 || (*signature)[0] != 'E'
        || ((*signature)[1] != 'd' && (*signature)[1] != 'D'))
        return std::unexpected("the update signature is not a minisign Ed25519 signature");
    if (std::memcmp(signature->data() + 2, key->key_id.data(), 8) != 0)
        return std::unexpected("the update is signed with another key than the configured one");
    unsigned char const* data_signature = signature->data() + 10;

    bool const prehashed = (*signature)[1] == 'D';
    Bytes message;
    if (prehashed) {
        // For ED the signed message is the BLAKE2b hash of the data at libsodium's longest digest
        // length, not the data itself.
        message.resize(crypto_generichash_BYTES_MAX);
        crypto_generichash(message.data(), message.size(), reinterpret_cast<unsigned char const*>(data.data()),
            data.size(), nullptr, 0);
    } else {
        message.assign(data.begin(), data.end());
    }
    if (crypto_sign_verify_detached(data_signature, message.data(), message.size(), key->key.data()) != 0)
        return std::unexpected("the update's signature does not match its content");

    auto global = from_base64(lines[3], "update signature");
    if (!global || global->size() != crypto_sign_BYTES)
        return std::unexpected("the update signature has no valid trusted comment signature");
    // The global signature covers the 64 data-signature bytes followed by the comment text after
    // the prefix, without the prefix or the line end.
    auto const comment = lines[2].substr(trusted_prefix.size());
    Bytes signed_comment(data_signature, data_signature + crypto_sign_BYTES);
    signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global->data(), signed_comment.data(), signed_comment.size(), key->key.data()) != 0)
        return std::unexpected("the update signature's trusted comment does not verify");
    return {};
}

}
