// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

/// Whether the program shows windows or only draws off screen.
enum class ProcessDisplay {
  kScreen,    ///< leaves the platform to Qt's choice
  kHeadless,  ///< the offscreen platform unless QT_QPA_PLATFORM names one: fonts, no display
};

/// The process-wide settings every program makes once at start, before any thread or decode:
/// main(), every test program (tests/support), the benchmarks and the fuzz targets.
/// - the allocator keeps image-sized blocks on the heap (glibc);
/// - Qt's image allocation limit (SetImageAllocationLimit);
/// - the metadata library's log handler (RouteMetadataLibraryLog);
/// - a write beyond the file size limit (ulimit -f) fails as on a full disk instead of ending
///   the process (SIGXFSZ ignored), so that writers name the reason and clean up;
/// - with kHeadless, the offscreen platform. Call it before the application object is made.
void ConfigureProcess(ProcessDisplay display);
