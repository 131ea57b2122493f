/*
 * Tests EventListeners and the EventPlugin that serves its "listen" calls. A listener is kept
 * under its event name with the page's handler id, and deliveries_for turns an event into one
 * delivery per matching listener, in listen order. unlisten removes a listener by the id that
 * listen returned, and forget_page_listeners clears them all on a page reload. deliveries_or_hold
 * keeps an event that has no listener until the plugin answers the first listen of that name, then
 * delivers it through the application's deliver.
 */
#include "fake_application.h"

#include "shell/events.h"
#include "shell/plugins/core_plugins.h"

#include <gtest/gtest.h>

namespace {

using namespace hmi;
using namespace hmi::shell;

// Builds the arguments a page sends to listen: the event name, a target of kind Any and the page's
// handler id as an unsigned number, which comes back as each delivery's callback.
json::Object listen_arguments(char const* event, std::uint64_t handler)
{
    return { { "event", event }, { "target", json::Object { { "kind", "Any" } } },
        { "handler", json::Unsigned { handler } } };
}

TEST(EventListeners, DeliversToEachListenerOfTheEventInOrderUntilUnlistened)
{
    EventListeners listeners;
    auto const first = listeners.listen(listen_arguments("deep-link", 7));
    auto const other = listeners.listen(listen_arguments("other", 8));
    auto const second = listeners.listen(listen_arguments("deep-link", 9));
    ASSERT_TRUE(first && other && second);
    // Two listens of the same event get distinct ids, and unlisten relies on that to remove just
    // one of them.
    EXPECT_NE(*first, *second);

    // Only the two deep-link listeners match, and they come in listen order: handler 7, then 9.
    // The "other" listener is skipped.
    auto const deliveries = listeners.deliveries_for("deep-link", "tesarin-hmi://x");
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].callback, 7u);
    // The message names the event, carries the listener's own id from listen and passes the
    // payload on unchanged.
    EXPECT_EQ(deliveries[0].message,
        json::Value(json::Object { { "event", "deep-link" }, { "id", json::Unsigned { *first } },
            { "payload", "tesarin-hmi://x" } }));
    EXPECT_EQ(deliveries[1].callback, 9u);

    ASSERT_TRUE(listeners.unlisten({ { "event", "deep-link" }, { "eventId", json::Unsigned { *first } } }));
    // An id of another event's listener leaves it alone.
    ASSERT_TRUE(listeners.unlisten({ { "event", "deep-link" }, { "eventId", json::Unsigned { *other } } }));
    // Only handler 9 is left for deep-link, and the unlisten with the other event's id did not
    // remove the "other" listener.
    EXPECT_EQ(listeners.deliveries_for("deep-link", json::Value()).size(), 1u);
    EXPECT_EQ(listeners.deliveries_for("other", json::Value()).size(), 1u);
}

TEST(EventListeners, ANewPageStartsWithoutThePreviousPagesListeners)
{
    EventListeners listeners;
    ASSERT_TRUE(listeners.listen(listen_arguments("deep-link", 1)));
    // Every listener of the old page is dropped, so the later delivery count of 1 shows the old
    // listener is gone rather than doubled.
    listeners.forget_page_listeners();
    // The reloaded page hands out the same callback id for the same handler.
    auto const again = listeners.listen(listen_arguments("deep-link", 1));
    ASSERT_TRUE(again);
    auto const deliveries = listeners.deliveries_for("deep-link", "tesarin-hmi://x");
    ASSERT_EQ(deliveries.size(), 1u);
    // The delivery uses the id returned by the new listen, not the one from before the reload.
    EXPECT_EQ(deliveries[0].message.as_object().at("id"), json::Value(json::Unsigned { *again }));
}

TEST(EventListeners, RefusesListensWithoutEventOrHandler)
{
    EventListeners listeners;
    // Each case lacks something listen needs: an event, a non-empty event, or a handler that is a
    // number rather than text.
    EXPECT_FALSE(listeners.listen({ { "handler", json::Unsigned { 1 } } }));
    EXPECT_FALSE(listeners.listen({ { "event", "" }, { "handler", json::Unsigned { 1 } } }));
    EXPECT_FALSE(listeners.listen({ { "event", "x" }, { "handler", "1" } }));
    // unlisten needs an eventId as well as the event.
    EXPECT_FALSE(listeners.unlisten({ { "event", "x" } }));
}

// A URL opened before the page listens (the one that starts the program, or
// one that comes while the page reloads) waits for the page's listener and
// reaches it once, right after its listen call is answered.
TEST(EventListeners, AnEventWithoutListenerWaitsForTheFirstListenerOfItsName)
{
    auto const context = make_application_context(AssetTable {});
    fakes::FakeApplication application(context);
    EventListeners listeners;
    EventPlugin plugin(application, listeners);
    // Calls "listen" through the plugin. The responder fires inside handle, so the answer is ready
    // on return, and the helper hands back the listener id.
    auto const listen = [&](char const* event, std::uint64_t handler) {
        std::optional<commands::Answer> answer;
        PluginCall call { "listen", listen_arguments(event, handler),
            commands::Responder([&](commands::Answer value) { answer = std::move(value); }) };
        EXPECT_EQ(plugin.handle(call), PluginHandled::Taken);
        return answer.value_or(std::unexpected("unanswered")).value_or(json::Value()).get<json::Unsigned>();
    };

    // No deep-link listener exists yet, so nothing is returned and both URLs are held in arrival
    // order.
    EXPECT_TRUE(listeners.deliveries_or_hold("deep-link", "tesarin-hmi://first").empty());
    EXPECT_TRUE(listeners.deliveries_or_hold("deep-link", "tesarin-hmi://second").empty());
    // A reload does not drop held events; only listeners are forgotten.
    listeners.forget_page_listeners();
    // A listener of another name does not release deep-link's held events.
    listen("other", 3);
    EXPECT_TRUE(application.delivered.empty());

    // This first deep-link listen makes the plugin deliver both held URLs to handler 7, in the
    // order they came, after answering.
    auto const event_id = listen("deep-link", 7);
    auto const message = [&](char const* url) {
        return json::Value(
            json::Object { { "event", "deep-link" }, { "id", json::Unsigned { event_id } }, { "payload", url } });
    };
    std::vector<std::pair<std::uint64_t, json::Value>> const expected { { 7, message("tesarin-hmi://first") },
        { 7, message("tesarin-hmi://second") } };
    EXPECT_EQ(application.delivered, expected);
    // The hold was used up by handler 7, so handler 9 gets nothing from it.
    listen("deep-link", 9);
    EXPECT_EQ(application.delivered, expected) << "a held event reached a second listener";
    // With a listener there, the next event goes to it and is not held.
    EXPECT_EQ(listeners.deliveries_or_hold("deep-link", "tesarin-hmi://third").size(), 2u);
    listeners.forget_page_listeners();
    // The third event went straight to listeners and was never held, so a fresh listener after the
    // reload receives nothing.
    listen("deep-link", 7);
    EXPECT_EQ(application.delivered, expected);
}

}
