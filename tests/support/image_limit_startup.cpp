// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Linked into every test program: sets Qt's image allocation limit as main() does, when the
// test's application is made.
#include <QCoreApplication>

#include "engine/image_codec.h"

Q_COREAPP_STARTUP_FUNCTION(SetImageAllocationLimit)
