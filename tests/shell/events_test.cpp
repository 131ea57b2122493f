#include "shell/events.h"

#include <gtest/gtest.h>

namespace {

using namespace hmi;
using namespace hmi::shell;

json::Object listen_arguments(char const* event, std::uint64_t handler)
{
    return { { "event", event }, { "target", json::Object { { "kind", "Any" } } }, { "handler", json::Unsigned { handler } } };
}

TEST(EventListeners, DeliversToEachListenerOfTheEventInOrderUntilUnlistened)
{
    EventListeners listeners;
    auto const first = listeners.listen(listen_arguments("deep-link", 7));
    auto const other = listeners.listen(listen_arguments("other", 8));
    auto const second = listeners.listen(listen_arguments("deep-link", 9));
    ASSERT_TRUE(first && other && second);
    EXPECT_NE(*first, *second);

    auto const deliveries = listeners.deliveries_for("deep-link", "tesarin-hmi://x");
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].callback, 7u);
    EXPECT_EQ(deliveries[0].message,
        json::Value(json::Object { { "event", "deep-link" }, { "id", json::Unsigned { *first } }, { "payload", "tesarin-hmi://x" } }));
    EXPECT_EQ(deliveries[1].callback, 9u);

    ASSERT_TRUE(listeners.unlisten({ { "event", "deep-link" }, { "eventId", json::Unsigned { *first } } }));
    // An id of another event's listener leaves it alone.
    ASSERT_TRUE(listeners.unlisten({ { "event", "deep-link" }, { "eventId", json::Unsigned { *other } } }));
    EXPECT_EQ(listeners.deliveries_for("deep-link", json::Value()).size(), 1u);
    EXPECT_EQ(listeners.deliveries_for("other", json::Value()).size(), 1u);
}

TEST(EventListeners, ANewPageStartsWithoutThePreviousPagesListeners)
{
    EventListeners listeners;
    ASSERT_TRUE(listeners.listen(listen_arguments("deep-link", 1)));
    listeners.forget_page_listeners();
    // The reloaded page hands out the same callback id for the same handler.
    auto const again = listeners.listen(listen_arguments("deep-link", 1));
    ASSERT_TRUE(again);
    auto const deliveries = listeners.deliveries_for("deep-link", "tesarin-hmi://x");
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].message.as_object().at("id"), json::Value(json::Unsigned { *again }));
}

TEST(EventListeners, RefusesListensWithoutEventOrHandler)
{
    EventListeners listeners;
    EXPECT_FALSE(listeners.listen({ { "handler", json::Unsigned { 1 } } }));
    EXPECT_FALSE(listeners.listen({ { "event", "" }, { "handler", json::Unsigned { 1 } } }));
    EXPECT_FALSE(listeners.listen({ { "event", "x" }, { "handler", "1" } }));
    EXPECT_FALSE(listeners.unlisten({ { "event", "x" } }));
}

}
