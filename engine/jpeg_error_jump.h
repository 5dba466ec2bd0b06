// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs the declarations of stdio.h before it.
#include <jpeglib.h>

/// libjpeg reports errors by calling error_exit, which must not return: this error manager jumps
/// back to `jump` instead. Call setjmp(jump) before the library calls that may fail, in a function
/// that holds no object with a destructor across it.
struct JpegErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

/// Sets up `error` (errors jump; messages go to `on_message`, or libjpeg's own when null) and
/// returns the manager to put in the coder's `err`.
jpeg_error_mgr* UseJpegErrorJump(JpegErrorJump& error,
                                 void (*on_message)(j_common_ptr, int) = nullptr);
