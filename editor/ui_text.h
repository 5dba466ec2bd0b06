// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// The window's texts are written in Chinese, the source and default language, and looked up
/// under one context in the translation installed for the window's language (English).

/// The translation of one of the window's own literal texts; the text itself when none is
/// installed.
QString UiText(const char* chinese);
/// A text made elsewhere (a caption, a message of the exchange features), translated when the
/// translation holds it exactly, else unchanged.
QString TranslatedUiText(const QString& text);
