// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>

/// One input for the scheme workbook reader, as the bytes of a .zorv file. Checks that a refusal
/// gives a reason and that rows read can be exported and imported again unchanged (or that the
/// export refuses them with a reason). Returns the first broken promise, or empty.
QString FuzzWorkbook(const QByteArray& data);
