// Multicast events owned by the object that raises them, with subscriptions that unsubscribe when dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavlo {

// A live subscription. Dropping or resetting it removes the handler; it is safe to outlive the event.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// Holds many subscriptions so an object can drop everything it registered in one call.
class Subscriptions {
 public:
  void Add(Subscription s) { items_.push_back(std::move(s)); }
  Subscriptions& operator+=(Subscription s) {
    Add(std::move(s));
    return *this;
  }
  void Clear() { items_.clear(); }
  size_t size() const { return items_.size(); }

 private:
  std::vector<Subscription> items_;
};

// Handlers run in subscription order. During a raise, handlers added are first called on the next raise,
// and handlers removed before their turn are skipped. Raising again from inside a handler is allowed.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  // A moved-from event is empty but still usable.
  Event(Event&& other) noexcept : state_(std::exchange(other.state_, std::make_shared<State>())) {}
  Event& operator=(Event&& other) noexcept {
    if (this != &other) state_ = std::exchange(other.state_, std::make_shared<State>());
    return *this;
  }

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    uint64_t id = ++state_->nextId;
    state_->slots.push_back({id, std::move(handler), false});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto state = weak.lock()) state->Remove(id);
    });
  }

  void Invoke(Args... args) {
    std::shared_ptr<State> keep = state_;  // a handler may destroy the owner of this event
    State& s = *keep;
    ++s.raising;
    size_t count = s.slots.size();
    for (size_t i = 0; i < count && i < s.slots.size(); ++i) {
      if (s.slots[i].removed) continue;
      Handler handler = s.slots[i].fn;  // copy: the slot vector may grow during the call
      handler(args...);
    }
    if (--s.raising == 0) s.Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

  bool HasListeners() const {
    for (const auto& slot : state_->slots)
      if (!slot.removed) return true;
    return false;
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (const auto& slot : state_->slots) n += slot.removed ? 0 : 1;
    return n;
  }
  // Removes every handler (the subscriptions become inert).
  void Clear() {
    for (auto& slot : state_->slots) slot.removed = true;
    if (state_->raising == 0) state_->Compact();
  }

 private:
  struct Slot {
    uint64_t id;
    Handler fn;
    bool removed;
  };
  struct State {
    std::vector<Slot> slots;
    uint64_t nextId = 0;
    int raising = 0;
    void Remove(uint64_t id) {
      for (auto& slot : slots)
        if (slot.id == id) slot.removed = true;
      if (raising == 0) Compact();
    }
    void Compact() {
      std::erase_if(slots, [](const Slot& slot) { return slot.removed; });
    }
  };
  std::shared_ptr<State> state_;
};

// An Event member of a copyable component: Instantiate copies the component's settings, but the
// copy must not call the original's listeners, so a copy starts with none.
template <class... Args>
class ComponentEvent : public Event<Args...> {
 public:
  ComponentEvent() = default;
  ComponentEvent(const ComponentEvent&) : Event<Args...>() {}
  ComponentEvent& operator=(const ComponentEvent&) { return *this; }
};

}  // namespace tavlo
