// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include "exchange/json_value.h"

/// Merges `source` into `target` the way documents merge JSON into an object: an array target
/// gets the elements of an array source appended; an object target takes, member by member,
/// source's value where its own member is absent, null, a string, a number or a boolean, and
/// merges further where its own member is an object or an array. An array source counts as an
/// object whose members are named "0", "1", ...; other sources have no members.
void MergeJson(JsonValue& target, const JsonValue& source);
