// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <optional>
#include <utility>
#include <variant>

#include "engine/failure.h"

/// The value of a file-level operation, or its Failure. Made from either (`return value;`,
/// `return Failure{...};`); test it as a bool, read the value with `*` or `->` and the failure
/// with Why(). Reading the side it does not hold is a programming error.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T&& operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }

  const Failure& Why() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

/// The result of an operation without a value: success (`return {};`) or its Failure.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool Ok() const { return !failure_; }
  explicit operator bool() const { return Ok(); }

  const Failure& Why() const { return *failure_; }

 private:
  std::optional<Failure> failure_;
};
