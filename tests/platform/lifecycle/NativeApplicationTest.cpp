// The device side of the application: orientation refusals and web pages.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/Lifetime.h"
#include "platform/core/Trace.h"
#include "platform/lifecycle/NativeApplication.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

// Orientation, listeners and launcher are reached through static calls and shared by all tests, so
// they are reset both before and after each one.
class NativeApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeApplication::reset();
    Trace::startCapture();
  }
  void TearDown() override {
    NativeApplication::reset();
    Trace::stopCapture();
  }
};

TEST_F(NativeApplicationTest, ARefusedTurnKeepsTheOrientation) {
  // Accepts only the two upright positions. A listener refuses a turn by preventing its default,
  // and the request then returns false.
  NativeApplication::addOrientationListener([](OrientationChange& c) {
    if (c.after != StageOrientation::Default && c.after != StageOrientation::UpsideDown) c.preventDefault();
  });
  EXPECT_FALSE(NativeApplication::requestOrientation(StageOrientation::RotatedLeft));
  EXPECT_EQ(NativeApplication::orientation(), StageOrientation::Default);
  EXPECT_TRUE(NativeApplication::requestOrientation(StageOrientation::UpsideDown));
  EXPECT_EQ(NativeApplication::orientation(), StageOrientation::UpsideDown);
  EXPECT_FALSE(NativeApplication::requestOrientation(StageOrientation::RotatedRight));
  // A refusal keeps the current orientation, here the upside-down one, and does not fall back to
  // the default.
  EXPECT_EQ(NativeApplication::orientation(), StageOrientation::UpsideDown);
}

TEST_F(NativeApplicationTest, OnlyWebPagesAreOpenedAndAsOneArgument) {
  std::vector<std::vector<std::string>> launched;
  // Stands in for starting a real program and records each argument list, so no browser opens
  // during the test.
  NativeApplication::setLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  struct Row {
    const char* url;
    bool opens;
  };
  // Shell characters such as $( ) and & are accepted, as the address is passed on as a single
  // argument. Spaces, line breaks, a leading dash and schemes other than http and https are
  // refused.
  const Row rows[] = {
      {"https://play.example.com/store/apps/details?id=pelloria", true},
      {"http://example.com/offer?a=1&b=$(reboot)", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--new-window", false},
      {"market://details?id=pelloria", false},
      {"", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.url);
    launched.clear();
    EXPECT_EQ(NativeApplication::openWebPage(r.url), r.opens);
    if (r.opens) {
      EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", r.url}}));
    } else {
      // A refused address must not reach the launcher at all; returning false is not enough.
      EXPECT_TRUE(launched.empty());
    }
  }
}

TEST_F(NativeApplicationTest, TheBrowserIsStartedWithoutAShell) {
  pelloria::test::TempDir dir;
  const auto out = dir / "args.txt";
  const auto script = dir / "xdg-open";
  // This fake xdg-open writes its argument count and then each argument on a line. It writes to a
  // ".part" file and renames it, so the test, which waits for the final name, can't read a
  // half-written file.
  pelloria::test::TempDir::write(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out.string() + ".part'\nmv '" +
                                             out.string() + ".part' '" + out.string() + "'\n");
  ::chmod(script.c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string keep = oldPath ? oldPath : "";
  ::setenv("PATH", (dir.path().string() + ":" + keep).c_str(), 1);
  // If a shell parsed this, touch would create the "pwned" file. ${IFS} takes the place of a
  // space, since an address with a real one is refused before anything starts.
  const std::string url = "https://example.com/?q=$(touch${IFS}" + (dir / "pwned").string() + ")&x=`id`;echo|cat";
  EXPECT_TRUE(NativeApplication::openWebPage(url));
  ::setenv("PATH", keep.c_str(), 1);
  // The script runs on its own after openWebPage returns, so its output is awaited for up to about
  // two seconds.
  for (int i = 0; i < 400 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The leading 1 is the argument count: the whole address arrived unchanged as one argument.
  EXPECT_EQ(pelloria::test::TempDir::read(out), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(NativeApplicationTest, OrientationListenersOfDeadOwnersAreDropped) {
  int calls = 0;
  {
    // The owner dies at the end of this block, before any turn is requested.
    Lifetime owner;
    NativeApplication::addOrientationListener(
        [&](OrientationChange& c) {
          ++calls;
          c.preventDefault();
        },
        owner.lifeToken());
  }
  // Had the listener survived its owner, it would have refused this turn and the request would
  // return false.
  EXPECT_TRUE(NativeApplication::requestOrientation(StageOrientation::RotatedLeft));
  EXPECT_EQ(calls, 0);
}

}  // namespace
