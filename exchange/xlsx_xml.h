// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QXmlStreamReader>

#include "engine/result.h"

/// Moves `reader` onto the root element of the part named `part`. A failure (kMalformed) when the
/// part is not well-formed XML or declares a DTD (and with it any entity).
Result<void> EnterRootElement(QXmlStreamReader& reader, const QString& part);

/// Reads the text of the rich-text element the reader stands on (a shared string `si` or an
/// inline string `is`): its own `t` text or the `t` texts of its runs, without phonetic runs,
/// with `_xHHHH_` escapes decoded. Leaves the reader on the element's end.
QString ReadRichText(QXmlStreamReader& reader);

/// The failure (kMalformed) of a reader that stopped with an error in the part named `part`.
Failure XmlFailure(const QXmlStreamReader& reader, const QString& part);
