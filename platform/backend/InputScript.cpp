// A timed input script, parsed and played frame by frame.
#include "platform/backend/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/input/Keyboard.h"

namespace platform {
namespace {

// Turns script text into a list of commands, then plays that list against a ScriptInput, one call
// per frame. Parsing splits a line into words, checks them by verb and stores what the command
// needs, so playing does no checking of arguments. Playing keeps its place between calls, together
// with a running wait or a tap still to be released, so a command that has to wait simply returns
// and is taken up again on a later frame. The checker is asked twice about an expectation: while
// parsing, whether it can answer it, and while playing, whether it holds.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

// The whole string must be a number: "12x" stops at the x and is refused, and so are blanks or a
// leading plus. out may already have been written when this returns false.
bool toInt(const std::string& s, int64_t& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// from_chars also accepts "inf" and "nan", so the finite test is needed. Negative coordinates
// pass, as long as they stay inside one million either way.
bool toCoord(const std::string& s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) && std::abs(out) < 1e6;
}

std::string lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
  // have.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// What follows the verb on a line, without the blanks around it.
std::string restAfterVerb(std::string_view line) {
  // For "expect label  two  words " the first four scans stop after "label" and the two trims
  // leave "two  words", its inner blanks kept.
  std::size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;   // before "expect"
  while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;  // "expect"
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;  // the verb
  std::size_t end = line.size();
  while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  while (i < end && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  return std::string(line.substr(i, end - i));
}

}  // namespace

std::string ScriptFailure::message() const {
  return fmt::format("line {}: expected {}, found {}", line, expected, found);
}

// Case does not matter. One digit means the digit key, so "5" gives 53, while a longer number such
// as "13" is taken as the code itself.
int InputScript::keyCodeFor(std::string_view nameIn) {
  std::string name = lower(std::string(nameIn));
  if (name == "escape" || name == "esc" || name == "back") return Keyboard::BACK;
  if (name == "space") return 32;
  if (name == "enter" || name == "return") return 13;
  if (name == "tab") return 9;
  if (name == "backspace") return 8;
  if (name == "left") return 37;
  if (name == "up") return 38;
  if (name == "right") return 39;
  if (name == "down") return 40;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return std::toupper(static_cast<unsigned char>(name[0]));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];
  int64_t code = 0;
  // The upper bound keeps the cast to int from changing the value. Zero is refused because it is
  // the answer for an unknown name.
  if (name.size() > 1 && toInt(name, code) && code > 0 && code <= 0x7FFFFFFF) return static_cast<int>(code);
  return 0;
}

InputScript::Parsed InputScript::parse(std::string_view text, ScriptChecker* checker) {
  Parsed parsed;
  int lineNo = 0;
  std::size_t pos = 0;
  // The <= also visits the empty line after a final newline. Since pos moves to end + 1, it passes
  // the size after the last line and the loop ends.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // The comment is cut before the words are split, so a # cannot be part of any argument, a
    // screenshot path or expected text included.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // A carriage return counts as a blank, so lines ending in CRLF parse the same.
    auto w = words(line);
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    // Dropping the commands gathered so far keeps a rejected script from being played in part.
    auto fail = [&](const std::string& why) {
      parsed.commands.clear();
      parsed.error = fmt::format("line {}: {}", lineNo, why);
      return parsed;
    };
    ScriptCommand c;
    c.line = lineNo;
    std::string verb = lower(w[0]);
    std::size_t args = w.size() - 1;
    if (verb == "wait" || verb == "frames") {
      c.kind = verb == "wait" ? ScriptCommand::Kind::Wait : ScriptCommand::Kind::Frames;
      // The count of arguments is tested first, so w[1] is read only when it exists. The same
      // order protects the other verbs.
      if (args != 1 || !toInt(w[1], c.amount) || c.amount < 0)
        return fail(fmt::format("{} needs one count of 0 or more", verb));
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
      c.kind = verb == "tap"    ? ScriptCommand::Kind::Tap
               : verb == "down" ? ScriptCommand::Kind::Down
               : verb == "move" ? ScriptCommand::Kind::Move
                                : ScriptCommand::Kind::Up;
      if (args != 2 || !toCoord(w[1], c.x) || !toCoord(w[2], c.y))
        return fail(fmt::format("{} needs two coordinates, X Y", verb));
    } else if (verb == "key") {
      c.kind = ScriptCommand::Kind::Key;
      if (args != 1) return fail("key needs one key name");
      c.keyCode = keyCodeFor(w[1]);
      if (c.keyCode == 0) return fail(fmt::format("unknown key \"{}\"", w[1]));
    } else if (verb == "focus") {
      c.kind = ScriptCommand::Kind::Focus;
      if (args != 1 || (lower(w[1]) != "out" && lower(w[1]) != "in")) return fail("focus needs out or in");
      c.amount = lower(w[1]) == "in" ? 1 : 0;
    } else if (verb == "screenshot") {
      c.kind = ScriptCommand::Kind::Screenshot;
      if (args != 1) return fail("screenshot needs one path (without blanks)");
      c.path = w[1];
    } else if (verb == "expect") {
      c.kind = ScriptCommand::Kind::Expect;
      if (args < 1) return fail("expect needs a verb and what it checks");
      c.expectation.verb = lower(w[1]);
      // At least one argument was checked above, so begin() + 2 is at most the end and the list
      // may be empty.
      c.expectation.words.assign(w.begin() + 2, w.end());
      c.expectation.text = restAfterVerb(line);
      if (!checker) return fail("expect lines need a checker, and none is installed");
      // Expectations are prepared in script order while parsing goes on, so earlier ones have
      // already been prepared when a later line rejects the script.
      if (std::string why = checker->prepare(c.expectation); !why.empty()) return fail(why);
    } else {
      return fail(fmt::format("unknown command \"{}\"", w[0]));
    }
    parsed.commands.push_back(std::move(c));
    if (end == text.size()) break;
  }
  return parsed;
}

InputScript::Parsed InputScript::load(const std::string& path, ScriptChecker* checker) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Parsed p;
    p.error = fmt::format("cannot read the script {}", path);
    return p;
  }
  std::ostringstream text;
  // An empty file sets the fail bit on text, but text.str() is still empty and parses as a script
  // without commands.
  text << in.rdbuf();
  return parse(text.str(), checker);
}

void InputScript::update(int64_t nowMillis, int64_t frame, ScriptInput& input) {
  if (failure_) return;
  // The release comes before any further command. A tap at frame 10 is released at frame 11, and
  // the command after it can run in that same call.
  if (releasePending_) {
    if (frame < releaseFrame_) return;
    releasePending_ = false;
    input.pointerUp(releaseX_, releaseY_);
  }
  while (next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_];
    switch (c.kind) {
      case ScriptCommand::Kind::Wait:
      case ScriptCommand::Kind::Frames: {
        bool byTime = c.kind == ScriptCommand::Kind::Wait;
        int64_t now = byTime ? nowMillis : frame;
        // The deadline is fixed when the wait is first reached: "wait 100" met at 1000 ms ends on
        // the first frame at 1100 ms or later. A wait of 0 passes at once.
        if (!waiting_) {
          waiting_ = true;
          waitUntil_ = now + c.amount;
        }
        if (now < waitUntil_) return;
        waiting_ = false;
        break;
      }
      case ScriptCommand::Kind::Tap:
        input.pointerDown(c.x, c.y);
        releasePending_ = true;
        releaseFrame_ = frame + 1;
        releaseX_ = c.x;
        releaseY_ = c.y;
        // Returning skips the increment after the switch, so it is done here; otherwise the tap
        // would repeat for ever.
        ++next_;
        return;
      case ScriptCommand::Kind::Down:
        input.pointerDown(c.x, c.y);
        break;
      case ScriptCommand::Kind::Move:
        input.pointerMove(c.x, c.y);
        break;
      case ScriptCommand::Kind::Up:
        input.pointerUp(c.x, c.y);
        break;
      case ScriptCommand::Kind::Key:
        input.keyDown(c.keyCode);
        input.keyUp(c.keyCode);
        break;
      case ScriptCommand::Kind::Focus:
        if (c.amount) {
          input.focusIn();
        } else {
          input.focusOut();
        }
        break;
      case ScriptCommand::Kind::Screenshot:
        input.screenshot(c.path);
        break;
      case ScriptCommand::Kind::Expect: {
        // A verdict starts as not passed, so an expectation without a checker ends the script as a
        // failure.
        ScriptVerdict verdict;
        if (checker_) {
          verdict = checker_->check(c.expectation);
        } else {
          verdict.expected = "expect " + c.expectation.verb + " " + c.expectation.text;
          verdict.found = "no checker";
        }
        if (!verdict.passed) {
          // next_ stays on the failed line, and the set failure makes later calls return at once.
          failure_ = ScriptFailure{c.line, std::move(verdict.expected), std::move(verdict.found)};
          return;
        }
        break;
      }
    }
    ++next_;
  }
}

}  // namespace platform
