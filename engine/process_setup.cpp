// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/process_setup.h"

#include <QByteArray>
#include <QtGlobal>
#include <csignal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/image_codec.h"
#include "engine/image_metadata.h"

namespace {

// glibc maps every block above 128 KB afresh (a picture, a patch, a file's bytes) and hands the
// pages back when it is freed, and a fresh page costs a fault that zeroes it: image work
// allocates and frees such blocks all the time. Blocks under 16 MB come from the heap instead,
// which keeps up to 32 MB of freed memory for the next ones. Photo-sized canvases are mapped
// apart (large_memory).
void KeepImageBlocksOnTheHeap() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

}  // namespace

void ConfigureProcess(ProcessDisplay display) {
  KeepImageBlocksOnTheHeap();
  SetImageAllocationLimit();
  RouteMetadataLibraryLog();
  std::signal(SIGXFSZ, SIG_IGN);
  if (display == ProcessDisplay::kHeadless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  }
}
