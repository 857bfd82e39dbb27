#pragma once
// Event channels: the notification primitive of the game. A channel is a
// field of the object that owns a fact; the owner raises it after changing
// its state, and listeners subscribe while they are visible.
//
// TqAction<> has no argument; TqAction<T1>, TqAction<T1, T2> and
// TqAction<T1, T2, T3> pass their arguments to every handler. (C++ cannot
// give a class template and a plain class the same name, so the
// no-argument channel is spelt TqAction<>.)
//
// The subscriber list is immutable: every add or remove builds a new list
// and replaces the old one, and a raise walks the list that was current
// when it began. So a handler may subscribe or unsubscribe (itself or
// anyone) while it is being called: the raise in progress still calls
// everyone it started with, and the next raise sees the change. An empty
// channel holds no list at all, so raising it is one test and allocates
// nothing.
//
// Channels are main-thread objects, like everything the engine calls: the
// engine, the advertising and games services deliver their callbacks on the
// main thread, so lists are replaced without locks or atomics.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tq_detail {
template <class M>
struct MemberClass;
template <class F, class C>
struct MemberClass<F C::*> {
  using type = C;
};
}  // namespace tq_detail

// A callable bound to a receiver and one of its operations. Two handlers
// are equal when they name the same receiver and the same operation, so a
// listener can unsubscribe with a freshly made handler:
//
//   coinChanged.add_OnAction(this, &CoinLabel::OnCoinChange);
//   coinChanged.remove_OnAction(TqHandler<int32_t>(this, &CoinLabel::OnCoinChange));
//
// A free function (or static operation) is its own identity. Any other
// callable (a lambda) is equal only to the handler it was put in and that
// handler's copies; keep the handler to unsubscribe it. That form is
// explicit so that a fresh lambda is never passed where it could not match.
//
// The handler does not keep its receiver alive: a receiver must unsubscribe
// before it dies (listeners unsubscribe when disabled, which runs before
// destruction).
template <class... Args>
class TqHandler {
 public:
  // An operation of `receiver`, which may be declared in a base class of it.
  template <class R, class M>
  requires(std::is_member_function_pointer_v<M>&& std::is_invocable_v<M, R*, const Args&...>)
      TqHandler(R* receiver, M operation) {
    using C = typename tq_detail::MemberClass<M>::type;
    using Cq = std::conditional_t<std::is_const_v<R>, const C, C>;
    static_assert(sizeof(M) <= sizeof(op_), "member function pointers of this ABI do not fit");
    Cq* self = receiver;  // adjusts to the declaring class, so Derived* and Base* agree
    receiver_ = const_cast<void*>(static_cast<const void*>(self));
    std::memcpy(op_, &operation, sizeof(M));
    invoke_ = &invokeMember<Cq, M>;
  }

  // A free function or static operation.
  template <class... P>
  requires std::is_invocable_v<void (*)(P...), const Args&...> TqHandler(void (*function)(P...)) {
    using F = void (*)(P...);
    std::memcpy(op_, &function, sizeof(F));
    invoke_ = &invokeFree<F>;
  }

  // Any other callable, kept by the handler and its copies. The constraint
  // leaves copies and moves of a handler to the copy and move constructors
  // (which the check below does not see in a requires-clause).
  // NOLINTBEGIN(bugprone-forwarding-reference-overload)
  template <class F>
  requires(std::is_class_v<std::remove_cvref_t<F>> && !std::is_same_v<std::remove_cvref_t<F>, TqHandler> &&
           std::is_invocable_v<std::remove_cvref_t<F>&, const Args&...>) explicit TqHandler(F&& callable) {
    using D = std::remove_cvref_t<F>;
    auto owned = std::make_shared<D>(std::forward<F>(callable));
    receiver_ = owned.get();
    callable_ = std::move(owned);
    invoke_ = &invokeCallable<D>;
  }
  // NOLINTEND(bugprone-forwarding-reference-overload)

  void operator()(const Args&... args) const { invoke_(*this, args...); }

  friend bool operator==(const TqHandler& a, const TqHandler& b) {
    // The invoker is made for one operation type, so equal bytes under the
    // same invoker are the same operation.
    return a.invoke_ == b.invoke_ && a.receiver_ == b.receiver_ && std::memcmp(a.op_, b.op_, sizeof(a.op_)) == 0;
  }

 private:
  using Invoke = void (*)(const TqHandler&, const Args&...);

  template <class Cq, class M>
  static void invokeMember(const TqHandler& h, const Args&... args) {
    M op;
    std::memcpy(&op, h.op_, sizeof(M));
    std::invoke(op, static_cast<Cq*>(h.receiver_), args...);
  }
  template <class F>
  static void invokeFree(const TqHandler& h, const Args&... args) {
    F fn;
    std::memcpy(&fn, h.op_, sizeof(F));
    fn(args...);
  }
  template <class D>
  static void invokeCallable(const TqHandler& h, const Args&... args) {
    (*static_cast<D*>(h.receiver_))(args...);
  }

  Invoke invoke_ = nullptr;
  void* receiver_ = nullptr;  // the receiver, or the kept callable
  alignas(void*) unsigned char op_[2 * sizeof(void*)] = {};
  std::shared_ptr<void> callable_;
};

template <class... Args>
class TqAction {
 public:
  using Handler = TqHandler<Args...>;

  // The three ways to subscribe, each an add and a remove (the accessor
  // names of the game's events).
  //
  // add_onAction appends even when an equal handler is present; the list
  // may then hold it twice. remove_onAction removes the last equal entry,
  // or does nothing.
  void add_onAction(const Handler& handler) { replace(appended(handler)); }
  void remove_onAction(const Handler& handler) {
    if (!onAction) return;
    for (size_t i = onAction->size(); i-- > 0;) {
      if ((*onAction)[i] == handler) {
        replace(without(i));
        return;
      }
    }
  }
  // The form every listener uses: appends only when no equal handler is
  // subscribed; removes the equal entry when there is one.
  void add_OnAction(const Handler& handler) {
    if (!contains(handler)) add_onAction(handler);
  }
  void remove_OnAction(const Handler& handler) {
    if (contains(handler)) remove_onAction(handler);
  }
  // Makes `handler` the only subscriber; everyone before is dropped
  // without notice.
  void add_JustAction(const Handler& handler) { onAction = std::make_shared<const List>(List{handler}); }
  void remove_JustAction(const Handler& handler) { remove_onAction(handler); }

  // The same with the handler made from (receiver, operation).
  template <class R, class M>
  void add_onAction(R* receiver, M operation) {
    add_onAction(Handler(receiver, operation));
  }
  template <class R, class M>
  void remove_onAction(R* receiver, M operation) {
    remove_onAction(Handler(receiver, operation));
  }
  template <class R, class M>
  void add_OnAction(R* receiver, M operation) {
    add_OnAction(Handler(receiver, operation));
  }
  template <class R, class M>
  void remove_OnAction(R* receiver, M operation) {
    remove_OnAction(Handler(receiver, operation));
  }
  template <class R, class M>
  void add_JustAction(R* receiver, M operation) {
    add_JustAction(Handler(receiver, operation));
  }
  template <class R, class M>
  void remove_JustAction(R* receiver, M operation) {
    remove_JustAction(Handler(receiver, operation));
  }

  // Calls every subscriber once, in the order they were added, with the
  // arguments unchanged. With no subscribers it only tests for the list.
  void doAction(const Args&... args) const {
    if (!onAction) return;
    raise(args...);
  }

 private:
  using List = std::vector<Handler>;

  bool contains(const Handler& handler) const {
    if (!onAction) return false;
    for (const Handler& h : *onAction)
      if (h == handler) return true;
    return false;
  }
  std::shared_ptr<const List> appended(const Handler& handler) const {
    auto list = std::make_shared<List>();
    if (onAction) {
      list->reserve(onAction->size() + 1);
      *list = *onAction;
    }
    list->push_back(handler);
    return list;
  }
  std::shared_ptr<const List> without(size_t index) const {
    if (onAction->size() == 1) return nullptr;
    auto list = std::make_shared<List>();
    list->reserve(onAction->size() - 1);
    for (size_t i = 0; i < onAction->size(); ++i)
      if (i != index) list->push_back((*onAction)[i]);
    return list;
  }
  // Lists are only touched on the main thread and building one runs no
  // game code, so the list read is still the one stored when the new one is
  // ready: the replace needs no compare-and-retry.
  void replace(std::shared_ptr<const List> list) { onAction = std::move(list); }

  void raise(const Args&... args) const {
    // Our own reference keeps the list alive while handlers replace it.
    const std::shared_ptr<const List> list = onAction;
    for (const Handler& h : *list) h(args...);
  }

  // Null when there are no subscribers.
  std::shared_ptr<const List> onAction;
};
