// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Linked into every test program: sets the process up as main() does, when the test's
// application is made. The platform comes from the test's environment (ctest sets it).
#include <QCoreApplication>

#include "engine/process_setup.h"

namespace {

void ConfigureTestProcess() { ConfigureProcess(ProcessDisplay::kScreen); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ConfigureTestProcess)
