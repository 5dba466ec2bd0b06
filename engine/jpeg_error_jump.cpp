// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/jpeg_error_jump.h"

namespace {

// Turns libjpeg's fatal errors into a longjmp to the caller's setjmp, which then returns 1.
void JumpOnError(j_common_ptr info) {
  // The cast works because `manager` is JpegErrorJump's first member.
  std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1);
}

}  // namespace

jpeg_error_mgr* UseJpegErrorJump(JpegErrorJump& error, void (*on_message)(j_common_ptr, int)) {
  jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpOnError;
  if (on_message) error.manager.emit_message = on_message;
  return manager;
}
