// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QXmlStreamReader>

/// Moves `reader` onto the root element of the part named `part`. False, with a reason in
/// `error`, when the part is not well-formed XML or declares a DTD (and with it any entity).
bool EnterRootElement(QXmlStreamReader& reader, const QString& part, QString* error);

/// Reads the text of the rich-text element the reader stands on (a shared string `si` or an
/// inline string `is`): its own `t` text or the `t` texts of its runs, without phonetic runs,
/// with `_xHHHH_` escapes decoded. Leaves the reader on the element's end.
QString ReadRichText(QXmlStreamReader& reader);

/// The reason to give for a reader that stopped with an error in the part named `part`.
QString XmlFailure(const QXmlStreamReader& reader, const QString& part);
