// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

#include "engine/result.h"

/// The words of a result's failure; empty when it holds a value. For QVERIFY2 messages and the
/// checks of a message's words.
template <typename T>
QString FailureText(const Result<T>& result) {
  return result ? QString() : result.Why().detail;
}
