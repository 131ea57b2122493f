/*
 * Keeps the page's listeners and held events. listen and unlisten check the page's JSON arguments.
 * Emitting builds one delivery per listener whose name matches. An event nobody listens to can be
 * held until take_held_for hands it to a listener of its name. Event ids come from a counter that
 * starts at 1 and only goes up, and forgetting the page's listeners does not reset it.
 */
#include "shell/events.h"

#include <algorithm>

namespace hmi::shell {

namespace {

std::expected<std::string, std::string> event_name_of(json::Object const& arguments)
{
    auto const* event = json::find_member(arguments, "event");
    if (!event || !event->is_string() || event->as_string().empty())
        return std::unexpected("invalid args `event`: expected a non-empty event name");
    return event->as_string();
}

std::expected<std::uint64_t, std::string> unsigned_member(json::Object const& arguments, std::string_view key)
{
    auto const* value = json::find_member(arguments, key);
    // Only a value held as json::Unsigned passes; anything else, such as a string, fails.
    if (!value || !value->holds<json::Unsigned>())
        return std::unexpected("invalid args `" + std::string(key) + "`: expected an unsigned integer");
    return value->get<json::Unsigned>();
}

}

std::expected<std::uint64_t, std::string> EventListeners::listen(json::Object const& arguments)
{
    auto event = event_name_of(arguments);
    if (!event)
        return std::unexpected(event.error());
    auto callback = unsigned_member(arguments, "handler");
    if (!callback)
        return std::unexpected(callback.error());
    // The id is taken only after both arguments are valid, so a rejected call uses up no id.
    std::uint64_t const event_id = m_next_event_id++;
    // The "target" member of the arguments is never read.
    m_listeners.push_back({ std::move(*event), event_id, *callback });
    return event_id;
}

std::expected<void, std::string> EventListeners::unlisten(json::Object const& arguments)
{
    auto event = event_name_of(arguments);
    if (!event)
        return std::unexpected(event.error());
    auto event_id = unsigned_member(arguments, "eventId");
    if (!event_id)
        return std::unexpected(event_id.error());
    // Both name and id must match, so an id registered under another name stays. Removing nothing
    // still counts as success.
    std::erase_if(m_listeners,
        [&](Listener const& listener) { return listener.event == *event && listener.event_id == *event_id; });
    return {};
}

std::vector<Delivery> EventListeners::deliveries_for(std::string const& event, json::Value const& payload) const
{
    std::vector<Delivery> deliveries;
    for (auto const& listener : m_listeners) {
        if (listener.event == event)
            deliveries.push_back(delivery_to(listener, payload));
    }
    return deliveries;
}

std::vector<Delivery> EventListeners::deliveries_or_hold(std::string const& event, json::Value payload)
{
    auto deliveries = deliveries_for(event, payload);
    // Held only when no listener matched. The payload is copied into the deliveries first, so
    // moving it into the hold afterwards is fine.
    if (deliveries.empty())
        m_held.push_back({ event, std::move(payload) });
    return deliveries;
}

std::vector<Delivery> EventListeners::take_held_for(std::uint64_t event_id)
{
    // Looks the listener up by id alone. Ids come from the counter, so at most one listener has
    // each.
    auto const listener = std::ranges::find(m_listeners, event_id, &Listener::event_id);
    if (listener == m_listeners.end())
        return {};
    std::vector<Delivery> deliveries;
    std::vector<HeldEvent> still_held;
    // One pass splits the held events, keeping the order of both the delivered and the still-held
    // ones.
    for (auto& held : m_held) {
        if (held.event == listener->event)
            deliveries.push_back(delivery_to(*listener, held.payload));
        else
            still_held.push_back(std::move(held));
    }
    m_held = std::move(still_held);
    return deliveries;
}

Delivery EventListeners::delivery_to(Listener const& listener, json::Value const& payload)
{
    // The message carries the listener's event id, not its callback; the callback travels beside
    // it in the Delivery.
    json::Object message {
        { "event", listener.event },
        { "id", json::Unsigned { listener.event_id } },
        { "payload", payload },
    };
    return { listener.callback, std::move(message) };
}

}
