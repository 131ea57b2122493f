#pragma once

#include "json/value.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace hmi::commands {

using Answer = std::expected<json::Value, std::string>;

// Settles the page's pending call exactly once: resolved with a JSON value
// or rejected with one error text. Copies share the same call; whichever
// settles it first wins and later answers are dropped. Safe to settle from
// any thread: the shell's settle function carries the answer to its loop.
class Responder {
public:
    using Settle = std::function<void(Answer)>;

    explicit Responder(Settle settle);

    void resolve(json::Value value) { settle(std::move(value)); }
    void reject(std::string text) { settle(std::unexpected(std::move(text))); }
    void settle(Answer answer);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

using Bytes = std::vector<std::uint8_t>;

// A page's call: JSON arguments normally, raw bytes when the page sent them.
struct CommandCall {
    std::string name;
    std::variant<json::Value, Bytes> payload;
    Responder responder;
};

}
