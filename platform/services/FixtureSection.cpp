// One section of a fixture.
#include "platform/services/FixtureSection.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace platform {
namespace {
// Reads typed values out of fixture JSON and keeps the first fault as a message. Nested sections
// hold a reference to the same error text, so a fault in one stops the reads in all of them, and
// callers can read straight through and check ok() once at the end. The error text must outlive
// the sections and start empty. This shared null stands for absent values, so value() can return a
// reference.
const nlohmann::json kNull;
}

FixtureSection::FixtureSection(const nlohmann::json& value, std::string path, std::string& error, std::string what)
    : value_(value.is_null() ? nlohmann::json::object() : value),
      path_(std::move(path)),
      error_(error),
      what_(std::move(what)) {
  // Null was already turned into an empty object, so an absent section is no fault, while a list
  // or a number is.
  if (ok() && !value_.is_object()) {
    error_ = path_.empty() ? fmt::format("the {} must be a JSON object", what_)
                           : fmt::format("{}: {} must be an object", what_, path_);
  }
}

std::string FixtureSection::name(std::string_view key) const {
  return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
}

void FixtureSection::fail(std::string_view key, std::string_view why) {
  // Later faults are dropped, since they may only follow from the first.
  if (ok()) error_ = fmt::format("{}: {} {}", what_, name(key), why);
}

bool FixtureSection::only(std::initializer_list<std::string_view> keys) {
  // A value that is no object already has its fault from the constructor, so there are no keys to
  // check.
  if (!ok() || !value_.is_object()) return ok();
  for (const auto& [key, _] : value_.items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      error_ = path_.empty() ? fmt::format("{}: unknown section \"{}\"", what_, key)
                             : fmt::format("{}: {} has an unknown key \"{}\"", what_, path_, key);
      return false;
    }
  }
  return true;
}

bool FixtureSection::has(std::string_view key) const { return value_.is_object() && value_.contains(std::string(key)); }

const nlohmann::json& FixtureSection::value(std::string_view key) const {
  if (!value_.is_object()) return kNull;
  auto it = value_.find(std::string(key));
  // The reference points into this section's own copy of the JSON and is valid only while the
  // section lives.
  return it == value_.end() ? kNull : *it;
}

void FixtureSection::flag(std::string_view key, bool& out) {
  if (!ok() || !has(key)) return;
  const auto& v = value(key);
  if (!v.is_boolean()) return fail(key, "must be true or false");
  out = v.get<bool>();
}

void FixtureSection::number(std::string_view key, int64_t& out) {
  if (!ok() || !has(key)) return;
  const auto& v = value(key);
  // A fraction such as 1.5 is refused, and so is 1.0, which JSON reads as floating point. A value
  // above the int64_t range turns negative in the conversion and is refused too.
  if (!v.is_number_integer() || v.get<int64_t>() < 0) return fail(key, "must be a whole number of 0 or more");
  out = v.get<int64_t>();
}

void FixtureSection::text(std::string_view key, std::string& out) {
  if (!ok() || !has(key)) return;
  const auto& v = value(key);
  if (!v.is_string()) return fail(key, "must be a text");
  out = v.get<std::string>();
}

void FixtureSection::choice(std::string_view key, std::string& out, std::initializer_list<std::string_view> allowed) {
  if (!ok() || !has(key)) return;
  const auto& v = value(key);
  if (v.is_string() && std::find(allowed.begin(), allowed.end(), v.get<std::string>()) != allowed.end()) {
    out = v.get<std::string>();
    return;
  }
  std::string names;
  for (auto a : allowed) names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", a);
  fail(key, fmt::format("must be one of {}", names));
}

void FixtureSection::digits(std::string_view key, std::string& out) {
  if (!ok() || !has(key)) return;
  const auto& v = value(key);
  std::string text;
  // Negative numbers and fractions match neither branch, leave the text empty and fail below. A
  // text keeps its leading zeros, so "007" stays "007".
  if (v.is_number_unsigned()) {
    text = std::to_string(v.get<uint64_t>());
  } else if (v.is_string()) {
    text = v.get<std::string>();
  }
  const bool good = !text.empty() && std::all_of(text.begin(), text.end(),
                                                 [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (!good) return fail(key, "must be decimal digits");
  out = text;
}

FixtureSection FixtureSection::object(std::string_view key) {
  // An absent key gives an empty section, whose reads all keep their defaults.
  return FixtureSection(value(key), name(key), error_, what_);
}

std::vector<FixtureSection> FixtureSection::list(std::string_view key) {
  std::vector<FixtureSection> out;
  if (!ok() || !has(key)) return out;
  const auto& v = value(key);
  if (!v.is_array()) {
    fail(key, "must be a list");
    return out;
  }
  for (std::size_t i = 0; i < v.size() && ok(); ++i) {
    // The index goes into the path: the second entry of "loads" in "adverts.first" is named
    // "adverts.first.loads[1]" in messages. An entry that is no object ends the loop through ok().
    out.emplace_back(v[i], fmt::format("{}[{}]", name(key), i), error_, what_);
  }
  return out;
}

}  // namespace platform
