// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

#include "engine/photo_facts.h"

/// Caption templates: a text whose tokens in braces are filled in from each photo as it is
/// drawn. Tokens: {name} (file name without its extension), {ext}, {date:FORMAT} (date taken, in
/// QDateTime's format letters; "yyyy-MM-dd" without one), {camera}, {lens}, {iso}, {f},
/// {exposure}, {focal}, {artist}, {copyright}, {width}, {height}, {counter:START:DIGITS} (the
/// photo's number in its batch, from START (1), at least DIGITS (1, at most 20) digits).
/// {token|fallback} writes the fallback where the photo has no value; "{{" and "}}" write a
/// brace.

/// What is wrong with a template, for a message (an unknown token, a brace without its partner,
/// a counter that is no number); empty when it is sound.
QString TemplateProblem(const QString& text);

/// The text with its tokens filled in from the facts; `index` counts photos from 0 for
/// {counter}. A template with a problem comes back as it is.
/// True when the template uses a token that only the photo's file tells (its date, camera, size,
/// ...): false when its name, extension and number alone fill it in.
bool TemplateReadsPhoto(const QString& text);

QString ExpandTemplate(const QString& text, const PhotoFacts& facts, qint64 index);
