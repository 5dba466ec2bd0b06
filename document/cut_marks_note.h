#pragma once

#include <QString>
#include <QVector>

#include "engine/pass_input.h"

/// One line naming each cut layer, as `layer 2 (picture logo.png) lands off the image; layer 3
/// (text "Sale") is more than half cut off by its edge`; empty for none. `layers` are those the
/// indices count in; index layers.size() is the `edited` layer, when given.
QString CutMarksNote(const QVector<PassLayer>& layers, const QVector<CutMark>& cut,
                     const PassLayer* edited = nullptr);
