#include "platform/ui/Event.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Event, HoldsOneHandlerThatCopiesWithItAndCallsNothingWhenEmpty) {
    TEvent<void(int&)> event;
    int value = 0;
    EXPECT_FALSE(event);
    event(value); // no handler: nothing happens
    EXPECT_EQ(value, 0);

    auto state = std::make_shared<int>(10);
    event = [state](int& v) { v += (*state)++; };
    TEvent<void(int&)> copy = event;
    event(value);
    copy(value);
    // Each copy owns its own handler: the captured counter is shared, the handlers are two.
    EXPECT_EQ(value, 10 + 11);
    EXPECT_EQ(state.use_count(), 3);

    event = nullptr;
    EXPECT_FALSE(event);
    EXPECT_TRUE(copy);
    EXPECT_EQ(state.use_count(), 2);
}
