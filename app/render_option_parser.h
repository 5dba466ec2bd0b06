// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "batch/render_options.h"

/// The answer of ParseRenderOptions: options to run, a help text to print (exit 0), a usage
/// error to print with the help (exit 2), or a refusal (exit 1).
struct RenderHelp {
  QString text;
};
struct UsageError {
  QString message;
  QString help;
};
/// A command line that is sound but names what cannot be used (a preset that is missing or whose
/// output options are refused): the message, exit 1.
struct RenderRefusal {
  QString message;
};
using RenderParse = std::variant<RenderOptions, RenderHelp, UsageError, RenderRefusal>;

/// Parses "K/N" with 0 <= K < N; nullopt for anything else.
std::optional<Shard> ParseShard(const QString& text);

/// Parses the arguments after "render" (the first element is the program name). `cores` is the
/// default for -j.
RenderParse ParseRenderOptions(const QStringList& arguments, int cores);
