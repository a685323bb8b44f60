// The game binary's command line.
#include "platform/backend/LaunchOptions.h"

#include <charconv>
#include <fmt/format.h>

#include "platform/time/Iso8601.h"

namespace platform {
namespace {

// Turns the command line into a LaunchOptions, or into an error text for the first argument that
// cannot be accepted. The arguments are walked from left to right, and small lambdas inside the
// loop share its index and result, so taking a value from the next argument also steps past it. An
// error ends the walk but leaves the options set before it in place, so a caller has to look at
// ok() first. When an option is given twice, the later value stands.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// "800x1280" splits at the first x into 800 and 1280; "8x9x7" fails because "9x7" is not a number.
// w and h may hold refused values after a false return.
bool parseSize(const std::string& text, int& w, int& h) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
         h <= 16384;
}

// Only the form is checked, not whether such a level exists. "1-3" passes; "-1-3" fails because
// nothing stands before the first dash.
bool parseLevel(const std::string& text) {
  auto dash = text.find('-');
  if (dash == std::string::npos) return false;
  int e = 0, l = 0;
  return parseNumber(text.substr(0, dash), e) && parseNumber(text.substr(dash + 1), l) && e >= 1 && l >= 1;
}

}  // namespace

// This text is separate from the parsing below, so a new option has to be added in both places.
const char* LaunchOptions::usage() {
  return "usage: pelloria [options]\n"
         "  --headless          run without a window on stepped time (one frame unless\n"
         "                      --frames or --script says more)\n"
         "  --draw-every-frame  headless: draw every frame as a window does (by default only\n"
         "                      the screenshots are drawn)\n"
         "  --frames N          quit after N frames\n"
         "  --script FILE       play a script of waits, taps, keys and screenshots\n"
         "  --screenshot PATH   write the last frame as a PNG\n"
         "  --data-dir DIR      keep the local stores in DIR\n"
         "  --seed N            seed the random streams\n"
         "  --size WxH          the headless stage's size (default 800x1280) or the window's\n"
         "                      (default: fits the screen); scripts tap in pixels of it\n"
         "  --level E-L         a level by experiment and number, from 1\n"
         "  --full-redraw       draw every frame whole instead of only what changed\n"
         "  --serverURL=URL     the game server's base address\n"
         "  --services FILE     script the outside-service stand-ins from a fixture and\n"
         "                      journal their calls in the data folder\n"
         "  --clock ISO8601     headless: the wall clock the run starts from\n"
         "  --help, --version\n";
}

LaunchOptions::Result LaunchOptions::parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // argv[0] is the program's name and is skipped.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args);
}

LaunchOptions::Result LaunchOptions::parse(const std::vector<std::string>& args) {
  Result result;
  LaunchOptions& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    // An optional tells "--script=", an empty value, from "--script", which takes the next
    // argument.
    std::optional<std::string> inlineValue;
    if (name.rfind("--", 0) == 0) {
      // Splitting at the first = lets the value contain more of them: "--data-dir=a=b" gives
      // "a=b".
      auto eq = name.find('=');
      if (eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    }
    auto flag = [&]() {
      // Without this test "--headless=0" would switch the option on.
      if (inlineValue) result.error = fmt::format("{} takes no value", name);
      return result.ok();
    };
    // Reads the option's value, inline (--x=v) or from the next argument.
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, so a value may start with a dash. The
        // increment keeps the loop from reading it again as an option.
        out = args[++i];
      } else {
        result.error = fmt::format("{} needs a value", name);
        return false;
      }
      return true;
    };
    // A path option's value must not be empty.
    auto path = [&](std::string& out) {
      if (!value(out)) return false;
      // An empty path would look the same as an option that was not given, since the stored
      // strings start empty.
      if (out.empty()) result.error = fmt::format("{} needs a path", name);
      return result.ok();
    };
    std::string v;
    if (name == "--headless") {
      if (!flag()) return result;
      o.headless = true;
    } else if (name == "--full-redraw") {
      if (!flag()) return result;
      o.fullRedraw = true;
    } else if (name == "--draw-every-frame") {
      if (!flag()) return result;
      o.drawEveryFrame = true;
    } else if (name == "--help" || name == "-h") {
      if (!flag()) return result;
      o.showHelp = true;
    } else if (name == "--version") {
      if (!flag()) return result;
      o.showVersion = true;
    } else if (name == "--frames") {
      if (!value(v)) return result;
      int64_t n = 0;
      // Zero is accepted and makes the run skip its frames altogether. A number too large for 64
      // bits fails in parseNumber.
      if (!parseNumber(v, n) || n < 0) {
        result.error = fmt::format("--frames needs a count of 0 or more, not \"{}\"", v);
        return result;
      }
      o.frames = n;
    } else if (name == "--script") {
      if (!path(o.scriptPath)) return result;
    } else if (name == "--screenshot") {
      if (!path(o.screenshotPath)) return result;
    } else if (name == "--data-dir") {
      if (!path(o.dataDir)) return result;
    } else if (name == "--seed") {
      if (!value(v)) return result;
      uint64_t seed = 0;
      // The unsigned type refuses a minus sign, so "-1" is an error and does not wrap round to a
      // huge seed.
      if (!parseNumber(v, seed)) {
        result.error = fmt::format("--seed needs a whole number, not \"{}\"", v);
        return result;
      }
      o.seed = seed;
    } else if (name == "--size") {
      if (!value(v)) return result;
      if (!parseSize(v, o.width, o.height)) {
        result.error = fmt::format("--size needs WxH, such as 800x1280, not \"{}\"", v);
        return result;
      }
    } else if (name == "--level") {
      if (!value(o.level)) return result;
      // The text itself is kept in the options; the two numbers serve only for the check.
      if (!parseLevel(o.level)) {
        result.error = fmt::format("--level needs E-L, such as 1-3, not \"{}\"", o.level);
        return result;
      }
    } else if (name == "--serverURL") {
      // An empty value is allowed here, unlike for the path options, and means the same as giving
      // none.
      if (!value(o.serverURL)) return result;
    } else if (name == "--services") {
      if (!path(o.servicesPath)) return result;
    } else if (name == "--clock") {
      if (!value(v)) return result;
      o.wallStart = parse8601(v);
      if (!o.wallStart) {
        result.error = fmt::format("--clock needs an ISO 8601 date, such as 2015-04-01T09:00:00Z, not \"{}\"", v);
        return result;
      }
    } else {
      // The argument is quoted as it was typed, with any inline value that was split off name.
      result.error = fmt::format("unknown option \"{}\"", args[i]);
      return result;
    }
  }
  // Tested after the loop, so --clock may stand before --headless.
  if (o.wallStart && !o.headless) result.error = "--clock needs --headless (a window runs on the real clock)";
  return result;
}

}  // namespace platform
