// Events: subscription order, changes during a raise, and subscriptions outliving their event.
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavlo {
namespace {

// Each test subscribes handlers that record their calls, raises the event and compares the record
// with the expected order. A handler stays subscribed only while its Subscription object lives, so
// the tests hold each one in a variable, a vector or a bag. The harder cases change subscriptions,
// or destroy the event, in the middle of a raise.
TEST(Event, HandlersRunInSubscriptionOrderWithTheirArguments) {
  Event<int, const std::string&> e;
  std::vector<std::string> calls;
  auto s1 = e.Subscribe([&](int n, const std::string& s) { calls.push_back("1:" + s + std::to_string(n)); });
  auto s2 = e.Subscribe([&](int n, const std::string& s) { calls.push_back("2:" + s + std::to_string(n)); });
  e.Invoke(3, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"1:x3", "2:x3"}));
}

TEST(Event, DroppingASubscriptionUnsubscribes) {
  Event<> e;
  int calls = 0;
  {
    auto s = e.Subscribe([&] { ++calls; });
    e.Invoke();
  }
  e.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(e.HasListeners());
}

TEST(Event, UnsubscribingDuringARaiseSkipsHandlersNotYetReached) {
  Event<> e;
  std::vector<int> calls;
  // Declared before the first handler, which captures it by reference, and filled only afterwards.
  Subscription second;
  auto first = e.Subscribe([&] {
    calls.push_back(1);
    second.Reset();
  });
  second = e.Subscribe([&] { calls.push_back(2); });
  auto third = e.Subscribe([&] { calls.push_back(3); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Event, AHandlerMayRemoveItselfAndAddOthersDuringARaise) {
  Event<> e;
  std::vector<std::string> calls;
  Subscription self;
  // Keeps the new subscription alive; a temporary would unsubscribe at once and "added" would
  // never appear.
  std::vector<Subscription> added;
  self = e.Subscribe([&] {
    calls.push_back("self");
    // The handler goes on using its captures after this, so the raise must keep a running handler
    // alive even when it is unsubscribed.
    self.Reset();
    added.push_back(e.Subscribe([&] { calls.push_back("added"); }));
  });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"self"})) << "a handler added during a raise waits for the next";
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(Event, NestedRaisesAreAllowed) {
  Event<int> e;
  std::vector<int> seen;
  auto s = e.Subscribe([&](int depth) {
    seen.push_back(depth);
    // Bounds the recursion: 0 raises 1, 1 raises 2, and 2 raises nothing.
    if (depth < 2) e.Invoke(depth + 1);
  });
  e.Invoke(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(Event, SubscriptionMayOutliveItsEventAndTheOwnerMayDieInAHandler) {
  Subscription late;
  {
    Event<> e;
    late = e.Subscribe([] {});
  }
  late.Reset();  // must not touch the dead event
  EXPECT_FALSE(late.active());

  auto owner = std::make_unique<Event<>>();
  int after = 0;
  // Destroys the event inside its own Invoke; the second handler must still run once.
  auto s1 = owner->Subscribe([&] { owner.reset(); });
  auto s2 = owner->Subscribe([&] { ++after; });
  owner->Invoke();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(after, 1) << "the raise finishes over its own copy of the handler list";
}

TEST(Event, SubscriptionsBagDropsEverythingAtOnce) {
  Event<> a, b;
  int calls = 0;
  Subscriptions bag;
  bag += a.Subscribe([&] { ++calls; });
  bag += b.Subscribe([&] { ++calls; });
  // Both events still exist here, so a count of 0 shows that the bag itself unsubscribed the
  // handlers.
  bag.Clear();
  a.Invoke();
  b.Invoke();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tavlo
