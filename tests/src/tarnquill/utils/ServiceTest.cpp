// Services: which object is current, from when to when.
#include "tarnquill/utils/Service.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarnquill {
namespace {

struct Newest;
struct First;

// What `instance` was while a member was made and while it went.
template <class T>
struct Witness {
  // Read in the initializer, so the value dates from the moment this member is built, before later
  // members of the owner exist.
  Witness() : duringConstruction(Service<T>::instance) {}
  ~Witness() {
    // The result goes to a variable outside, since the witness itself can no longer be read after
    // its owner is gone.
    if (seenAtDestruction) *seenAtDestruction = Service<T>::instance;
  }
  T* duringConstruction;
  T** seenAtDestruction = nullptr;
};

// Member order matters. The witness comes before current_, so it is built first and destroyed
// last, and sees the state outside the span in which current_ holds the service. Swapping the two
// would break the checks on both ends.
struct Newest : Service<Newest> {
  Witness<Newest> witness;
  Current current_{this};
};

struct First : Service<First> {
  Witness<First> witness;
  Current current_{this, Takeover::first};
};

TEST(ServiceTest, TheNewestIsCurrentAndOnlyTheCurrentOneClearsIt) {
  auto a = std::make_unique<Newest>();
  EXPECT_EQ(Newest::instance, a.get());
  EXPECT_EQ(a->witness.duringConstruction, nullptr) << "not current while its members are made";
  auto b = std::make_unique<Newest>();
  EXPECT_EQ(b->witness.duringConstruction, a.get());
  EXPECT_EQ(Newest::instance, b.get());
  EXPECT_FALSE(a->current_.held());
  a.reset();
  EXPECT_EQ(Newest::instance, b.get()) << "an object no longer current leaves it alone";
  // Starting from a non-null value makes the later null proof that the destructor really wrote it.
  Newest* seen = b.get();
  b->witness.seenAtDestruction = &seen;
  b.reset();
  EXPECT_EQ(seen, nullptr) << "no longer current before its members go";
  EXPECT_EQ(Newest::instance, nullptr);
}

TEST(ServiceTest, TheFirstStaysCurrentWhenItsClassSaysSo) {
  auto a = std::make_unique<First>();
  auto b = std::make_unique<First>();
  EXPECT_EQ(First::instance, a.get());
  EXPECT_TRUE(a->current_.held());
  EXPECT_FALSE(b->current_.held());
  // The second object did not get the service, so its end must not clear the first one's entry.
  b.reset();
  EXPECT_EQ(First::instance, a.get());
  a.reset();
  EXPECT_EQ(First::instance, nullptr);
  auto c = std::make_unique<First>();
  EXPECT_EQ(First::instance, c.get()) << "with none left, the next one is the first";
}

}  // namespace
}  // namespace tarnquill
