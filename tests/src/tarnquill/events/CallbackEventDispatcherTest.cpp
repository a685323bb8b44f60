// Callback event dispatcher: order, re-registration, removal and addition during dispatch.
#include "tarnquill/events/CallbackEventDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using tarnquill::CallbackEventDispatcher;
using tarnquill::EventArgs;
using tarnquill::ListenerId;

namespace {

// Checks a dispatcher that calls listeners by key, and above all what happens when the set of
// listeners changes while it is calling them. Listeners append their names to a log, and the tests
// compare that log with the expected order. Recorder stands for an object with methods as
// callbacks, whose end the dispatcher must notice; fn() makes ids for lambdas. The rules that
// emerge are that a removal counts at once, even for the dispatch under way, while an addition
// waits for the next dispatch.
struct Recorder : platform::Lifetime {
  std::vector<std::string>* log;
  std::string name;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void onEvent() { log->push_back(name); }
  // Adds the number of arguments, so a dispatch without any leaves "b:0" and can be told from a
  // call of onEvent.
  void onArgs(const EventArgs& a) { log->push_back(name + ":" + std::to_string(a.size())); }
};

// Lambdas cannot be compared, so the name is their identity. Two separate calls with the same name
// give matching ids, which is how a test removes what it added earlier.
ListenerId fn(const char* name) { return ListenerId{nullptr, name}; }

}  // namespace

TEST(CallbackEventDispatcher, UnregisteredKeyDoesNothingAndOrderIsRegistration) {
  CallbackEventDispatcher d;
  d.dispatchEvent("EVENT_NONE");
  std::vector<std::string> log;
  Recorder a(&log, "a"), b(&log, "b");
  d.addEventListener("E", &b, &Recorder::onEvent);
  d.addEventListener("E", &a, &Recorder::onEvent);
  // Ignored as a repeat, and b keeps its first place: the log is b, a and neither b, a, b nor a,
  // b.
  d.addEventListener("E", &b, &Recorder::onEvent);  // the same method of the same object
  d.dispatchEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  // A different method of the same object is another callback.
  d.addEventListener("E", &b, &Recorder::onArgs);
  log.clear();
  d.dispatchEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b:0"}));
}

TEST(CallbackEventDispatcher, ArgumentsOrTheDispatcher) {
  CallbackEventDispatcher d;
  std::vector<std::any> seen;
  CallbackEventDispatcher* who = nullptr;
  bool had = false;
  // Copies the arguments out during the call, so the checks after the dispatch do not depend on
  // how long the argument object lives.
  d.addEventListener("E", fn("f"), [&](const EventArgs& a) {
    had = a.hasArguments();
    who = a.dispatcher();
    seen.clear();
    for (size_t i = 0; i < a.size(); ++i) seen.push_back(a[i]);
  });
  d.dispatchEvent("E");
  EXPECT_FALSE(had);
  EXPECT_EQ(who, &d);
  d.dispatchEvent("E", nullptr);  // a single null counts as an argument
  EXPECT_TRUE(had);
  ASSERT_EQ(seen.size(), 1u);
  // any_cast throws when the type differs, so this shows that the null was kept as a nullptr_t.
  EXPECT_NO_THROW(std::any_cast<std::nullptr_t>(seen[0]));
  d.dispatchEvent("E", 5, std::string("x"));
  ASSERT_EQ(seen.size(), 2u);
  // any_cast wants the exact type. The text was passed as a std::string for the same reason; a
  // bare literal would not be found as one.
  EXPECT_EQ(std::any_cast<int>(seen[0]), 5);
  EXPECT_EQ(std::any_cast<std::string>(seen[1]), "x");
}

// Listener changes during a dispatch, as a table of scenarios.
TEST(CallbackEventDispatcher, ChangesDuringDispatch) {
  struct Case {
    const char* name;
    // Runs inside the first callback's call.
    std::function<void(CallbackEventDispatcher&, std::vector<std::string>&)> during;
    std::vector<std::string> first;   // calls of the dispatch that changed things
    std::vector<std::string> second;  // calls of the next dispatch
    size_t listenersOfF = 1;          // callbacks left under the other key
  };
  // Holds the log by reference and the name by value, as the callback outlives this call.
  auto cb = [](std::vector<std::string>& log, const char* n) {
    return [&log, n](const EventArgs&) { log.push_back(n); };
  };
  // Each row changes the listeners from inside a, the first of a, b, c. In the re-adding row b is
  // dropped from the running dispatch although it was not yet called, and its new entry waits for
  // the next one, behind c: first a, c and then a, c, b.
  std::vector<Case> cases = {
      {"removes itself",
       [](CallbackEventDispatcher& d, std::vector<std::string>&) { d.removeEventListener("E", fn("a")); },
       {"a", "b", "c"},
       {"b", "c"}},
      {"removes the next one",
       [](CallbackEventDispatcher& d, std::vector<std::string>&) { d.removeEventListener("E", fn("b")); },
       {"a", "c"},
       {"a", "c"}},
      {"adds a new one",
       [&cb](CallbackEventDispatcher& d, std::vector<std::string>& log) {
         d.addEventListener("E", fn("n"), cb(log, "n"));
       },
       {"a", "b", "c"},
       {"a", "b", "c", "n"}},
      {"removes and re-adds the next one: it moves to the end and is not called again",
       [&cb](CallbackEventDispatcher& d, std::vector<std::string>& log) {
         d.removeEventListener("E", fn("b"));
         d.addEventListener("E", fn("b"), cb(log, "b"));
       },
       {"a", "c"},
       {"a", "c", "b"}},
      {"removes from another key at once",
       [](CallbackEventDispatcher& d, std::vector<std::string>&) { d.removeEventListener("F", fn("f")); },
       {"a", "b", "c"},
       {"a", "b", "c"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CallbackEventDispatcher d;
    std::vector<std::string> log;
    bool changed = false;
    d.addEventListener("E", fn("a"), [&](const EventArgs&) {
      log.push_back("a");
      // The change is made in the first dispatch only. Otherwise the second would remove or add
      // again, and its log would not show the effect of one change.
      if (!changed) {
        changed = true;
        c.during(d, log);
      }
    });
    d.addEventListener("E", fn("b"), cb(log, "b"));
    d.addEventListener("E", fn("c"), cb(log, "c"));
    d.addEventListener("F", fn("f"), cb(log, "f"));
    d.dispatchEvent("E");
    EXPECT_EQ(log, c.first);
    log.clear();
    d.dispatchEvent("E");
    EXPECT_EQ(log, c.second);
    // Counted directly, because F is never dispatched and so leaves nothing in the log.
    EXPECT_EQ(d.listenerCount("F"), c.listenersOfF);
  }
}

TEST(CallbackEventDispatcher, RemovalOutsideDispatchShortensAtOnce) {
  CallbackEventDispatcher d;
  std::vector<std::string> log;
  auto cb = [&log](const char* n) { return [&log, n](const EventArgs&) { log.push_back(n); }; };
  d.addEventListener("E", fn("a"), cb("a"));
  d.addEventListener("E", fn("b"), cb("b"));
  d.removeEventListener("E", fn("a"));
  d.removeEventListener("E", fn("zzz"));  // not registered: nothing
  d.removeEventListener("NONE", fn("a"));
  // The earlier entry is really gone, so a is a new listener and comes after b.
  d.addEventListener("E", fn("a"), cb("a"));
  d.dispatchEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST(CallbackEventDispatcher, ThrowingCallbackRestoresBookkeeping) {
  CallbackEventDispatcher d;
  std::vector<std::string> log;
  bool fail = true;
  d.addEventListener("E", fn("a"), [&](const EventArgs&) {
    if (fail) throw std::runtime_error("boom");
  });
  d.addEventListener("E", fn("b"), [&](const EventArgs&) { log.push_back("b"); });
  // The exception is not swallowed: it leaves dispatchEvent and reaches the caller.
  EXPECT_THROW(d.dispatchEvent("E"), std::runtime_error);
  EXPECT_TRUE(log.empty());  // callbacks after the failing one are not called
  // The key is no longer "dispatching": a removal now takes effect at once.
  d.removeEventListener("E", fn("a"));
  // The new callback under the same id writes to the log, which the old one never did. The "a" at
  // the end therefore proves that the old one was replaced.
  d.addEventListener("E", fn("a"), [&](const EventArgs&) { log.push_back("a"); });
  fail = false;
  d.dispatchEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST(CallbackEventDispatcher, DeadOwnerIsSkippedAndItsAddressCanRegisterAgain) {
  CallbackEventDispatcher d;
  std::vector<std::string> log;
  // Own storage, aligned for the type, guarantees that both recorders get the same address; two
  // heap objects might not.
  alignas(Recorder) unsigned char storage[sizeof(Recorder)];
  auto* first = new (storage) Recorder(&log, "first");
  d.addEventListener("E", first, &Recorder::onEvent);
  // Ends the object but not its memory. The dispatcher has to learn of the death from the Lifetime
  // base, as the pointer itself looks unchanged.
  first->~Recorder();
  d.dispatchEvent("E");
  EXPECT_TRUE(log.empty());
  auto* second = new (storage) Recorder(&log, "second");  // same address, new life
  // Same address, same method: compared by these alone, it would pass for a repeat of the dead
  // registration and be ignored.
  d.addEventListener("E", second, &Recorder::onEvent);
  d.dispatchEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
  // An object built by placement new is not destroyed with its storage, so its end must be called
  // by hand.
  second->~Recorder();
}

TEST(CallbackEventDispatcher, DispatcherDestroyedByItsOwnCallback) {
  auto* d = new CallbackEventDispatcher;
  int calls = 0;
  d->addEventListener("E", fn("a"), [&](const EventArgs&) {
    ++calls;
    // The last statement on purpose: the callback belongs to the dispatcher, so nothing it
    // captured may be used afterwards. dispatchEvent is still running and must return without
    // calling b, which keeps the count at 1.
    delete d;
  });
  d->addEventListener("E", fn("b"), [&](const EventArgs&) { ++calls; });
  d->dispatchEvent("E");
  EXPECT_EQ(calls, 1);
}

TEST(CallbackEventDispatcher, NestedDispatchOfTheSameKey) {
  CallbackEventDispatcher d;
  std::vector<std::string> log;
  int depth = 0;
  d.addEventListener("E", fn("a"), [&](const EventArgs&) {
    log.push_back("a");
    // Only the outermost call goes deeper; without this the callback would dispatch forever.
    if (depth++ == 0) {
      d.removeEventListener("E", fn("b"));
      d.dispatchEvent("E");
    }
  });
  d.addEventListener("E", fn("b"), [&](const EventArgs&) { log.push_back("b"); });
  d.addEventListener("E", fn("c"), [&](const EventArgs&) { log.push_back("c"); });
  d.dispatchEvent("E");
  // The outer a removes b and dispatches again, which calls a and c. Back in the outer run b is
  // skipped as removed and c follows, so the log is a, a, c, c.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "c", "c"}));
}
