#pragma once

#include "json/value.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hmi::commands {

using Answer = std::expected<json::Value, std::string>;

inline constexpr std::string_view unanswered_call_text = "the call ended without an answer";

// Settles the page's pending call exactly once: resolved with a JSON value
// or rejected with one error text. Copies share the same call; whichever
// settles it first wins and later answers are dropped. Safe to settle from
// any thread: the shell's settle function carries the answer to its loop.
// A call whose last copy goes away unsettled is rejected with
// unanswered_call_text, so the page's promise never hangs and the shell
// releases what it holds for the call.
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
