// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

// The stand-ins for the window's dialogs, message boxes and clipboard.
#include "fake_clipboard.h"
#include "fake_file_chooser.h"
#include "recording_message_sink.h"
