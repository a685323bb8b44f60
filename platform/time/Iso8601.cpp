// The ISO 8601 date-text reader.
#include "platform/time/Iso8601.h"

#include <cctype>

namespace platform {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view t) : t_(t) {}
  bool done() const { return i_ >= t_.size(); }
  char peek() const { return done() ? '\0' : t_[i_]; }
  bool eat(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  // Exactly n digits.
  bool digits(int n, int64_t& out) {
    out = 0;
    for (int k = 0; k < n; ++k) {
      if (done() || !std::isdigit(static_cast<unsigned char>(t_[i_]))) return false;
      out = out * 10 + (t_[i_++] - '0');
    }
    return true;
  }
  // One or more digits; the first three give milliseconds.
  bool fraction(int64_t& ms) {
    int count = 0;
    ms = 0;
    while (!done() && std::isdigit(static_cast<unsigned char>(t_[i_]))) {
      if (count < 3) ms = ms * 10 + (t_[i_] - '0');
      ++count;
      ++i_;
    }
    if (count == 0) return false;
    for (int k = count; k < 3; ++k) ms *= 10;
    return true;
  }

 private:
  std::string_view t_;
  size_t i_ = 0;
};

}  // namespace

int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::optional<int64_t> parse8601(std::string_view text) {
  Reader r(text);
  int64_t year, month, day, hour = 0, minute = 0, second = 0, ms = 0;
  if (!r.digits(4, year) || !r.eat('-') || !r.digits(2, month) || !r.eat('-') || !r.digits(2, day)) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  int64_t offsetMinutes = 0;
  if (r.eat('T') || r.eat(' ')) {
    if (!r.digits(2, hour) || !r.eat(':') || !r.digits(2, minute)) return std::nullopt;
    if (r.eat(':')) {
      if (!r.digits(2, second)) return std::nullopt;
      if ((r.eat('.') || r.eat(',')) && !r.fraction(ms)) return std::nullopt;
    }
    if (hour > 24 || minute > 59 || second > 60) return std::nullopt;
    if (r.eat('Z') || r.eat('z')) {
    } else if (r.peek() == '+' || r.peek() == '-') {
      const int sign = r.peek() == '-' ? -1 : 1;
      r.eat(r.peek());
      int64_t oh, om = 0;
      if (!r.digits(2, oh)) return std::nullopt;
      if (r.eat(':')) {
        if (!r.digits(2, om)) return std::nullopt;
      } else if (!r.done()) {
        if (!r.digits(2, om)) return std::nullopt;
      }
      if (oh > 23 || om > 59) return std::nullopt;
      offsetMinutes = sign * (oh * 60 + om);
    }
  }
  if (!r.done()) return std::nullopt;
  const int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return ((days * 24 + hour) * 60 + minute - offsetMinutes) * 60000 + second * 1000 + ms;
}

}  // namespace platform
