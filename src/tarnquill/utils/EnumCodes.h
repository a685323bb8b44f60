// A kind's number where a file, a store or the wire carries it. The kinds keep a fixed
// underlying type, so a code read from outside maps to itself even when no enumerator names it.
#pragma once

#include <type_traits>

namespace tarnquill {

template <class E>
requires std::is_enum_v<E>
constexpr std::underlying_type_t<E> toCode(E kind) { return static_cast<std::underlying_type_t<E>>(kind); }

template <class E>
requires std::is_enum_v<E>
constexpr E fromCode(std::underlying_type_t<E> code) { return static_cast<E>(code); }

}  // namespace tarnquill
