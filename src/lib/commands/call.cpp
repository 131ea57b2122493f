/*
 * Responder copies share one State, which holds the settle function and a once-only flag.
 * Whichever exchange sets the flag first settles the call; destroying unsettled state rejects it.
 */
#include "commands/call.h"

#include <atomic>

namespace hmi::commands {

struct Responder::State {
    Settle settle;
    std::atomic<bool> settled = false;

    ~State()
    {
        if (!settled.exchange(true))
            settle(std::unexpected(std::string(unanswered_call_text)));
    }
};

Responder::Responder(Settle settle)
    : m_state(std::make_shared<State>())
{
    m_state->settle = std::move(settle);
}

void Responder::settle(Answer answer)
{
    if (m_state->settled.exchange(true))
        return;
    m_state->settle(std::move(answer));
}

}
