#pragma once

#include "json/value.h"

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace hmi::shell {

// A message for the page: the callback id the page handed out and the
// message passed to window.__hmiBridge.deliver(id, message).
struct Delivery {
    std::uint64_t callback;
    json::Value message;
};

// The page's event listeners. Each listen registers one of the page's
// callback ids under an event name and answers a fresh event id; emitting
// an event gives one delivery per listener, in the order they listened.
class EventListeners {
public:
    // Reads {event, target, handler} of plugin:event|listen.
    std::expected<std::uint64_t, std::string> listen(json::Object const& arguments);
    // Reads {event, eventId} of plugin:event|unlisten; an unknown id is no
    // error, as the listener may be gone already.
    std::expected<void, std::string> unlisten(json::Object const& arguments);

    std::vector<Delivery> deliveries_for(std::string const& event, json::Value const& payload) const;

    // The same deliveries; but an event that has no listener is kept for the
    // first one that listens to its name. An opened URL comes whenever the
    // system opens it, and the one that starts the program comes before the
    // page has even loaded: dropped, the user's link would do nothing.
    std::vector<Delivery> deliveries_or_hold(std::string const& event, json::Value payload);
    // The events held for the name of the listener just registered under
    // `event_id`, as deliveries to it in the order they came; they are no
    // longer held. None when nothing waits or the id is unknown.
    std::vector<Delivery> take_held_for(std::uint64_t event_id);

    // A new page has replaced the one that listened: its callback ids meant
    // that page's handlers, and the new page hands out the same numbers for
    // handlers of its own. Kept, they would deliver each event to the new
    // page once more for every page before it, or to a handler of another
    // event that took the same number.
    // Held events stay: they wait for the new page's listeners.
    void forget_page_listeners() { m_listeners.clear(); }

private:
    struct Listener {
        std::string event;
        std::uint64_t event_id;
        std::uint64_t callback;
    };
    static Delivery delivery_to(Listener const& listener, json::Value const& payload);

    struct HeldEvent {
        std::string event;
        json::Value payload;
    };
    std::vector<Listener> m_listeners;
    std::vector<HeldEvent> m_held;
    std::uint64_t m_next_event_id = 1;
};

}
