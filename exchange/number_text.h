// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// A number as the script language writes it (ECMAScript Number::toString): the shortest digits
/// that read back to the same double, plain notation for exponents -6 < n <= 21 and "1e+21" /
/// "1.5e-7" beyond; "NaN", "Infinity", "-Infinity"; minus zero as "0".
QString NumberText(double value);
