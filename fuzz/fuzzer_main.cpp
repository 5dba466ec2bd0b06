// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The libFuzzer entry points around one input function (IMAROK_FUZZ_INPUT, declared in
// IMAROK_FUZZ_HEADER). A broken promise aborts, so that libFuzzer keeps the input as a crash.
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include IMAROK_FUZZ_HEADER
#include "engine/process_setup.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv) {
  // Fonts and image plugins need an application. It gets the program name only: libFuzzer reads
  // its own flags after this call, and Qt would take away those it knows. It is never destroyed:
  // libFuzzer ends the process with exit(), after Qt's own statics are gone.
  ConfigureProcess(ProcessDisplay::kHeadless);
  static int application_argc = 1;
  static char* application_argv[] = {(*argv)[0], nullptr};
  static const QGuiApplication* const application =
      new QGuiApplication(application_argc, application_argv);
  Q_UNUSED(application);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString broken = IMAROK_FUZZ_INPUT(input);
  if (!broken.isEmpty()) {
    std::fprintf(stderr, "broken promise: %s\n", broken.toLocal8Bit().constData());
    std::abort();
  }
  return 0;
}
