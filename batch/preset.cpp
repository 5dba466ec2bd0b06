// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/preset.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <algorithm>

#include "batch/render_option_values.h"
#include "engine/atomic_file.h"
#include "engine/image_codec.h"
#include "engine/text_template.h"
#include "exchange/layer_file_text.h"
#include "exchange/layer_json.h"

namespace {

// Stores layer lists as JSON files in one folder, each with optional output options under
// "Output", and reads, lists and deletes them. WritePreset appends the object PresetOutputObject
// builds to the layer JSON; ReadPreset parses the same bytes twice, once for the rows and once for
// the options. ApplyPresetOutput then copies those options into the render options wherever the
// command line left them open. PresetPath joins a name without checking it, so writing and
// deleting ask PresetNameProblem first.
constexpr int kMaxNameCharacters = 100;
constexpr int kMaxNameBytes = 200;

Failure Refused(const QString& member, const QString& why) {
  return Failure{FailureKind::kMalformed, 0,
                 QStringLiteral("\"Output\": \"%1\" %2").arg(member, why)};
}

// A member's value as text: strings as they are, numbers as the command line would write them.
std::optional<QString> ValueText(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  // 90 becomes "90", so a number and a string go through the same parser. Six significant digits
  // are kept: 1234567 becomes "1.23457e+06".
  if (value.isDouble()) return QString::number(value.toDouble());
  return std::nullopt;
}

// Reads one member of "Output" into the output; the failure naming it when refused.
std::optional<Failure> ReadMember(const QString& name, const QJsonValue& value,
                                  PresetOutput& output) {
  // Handled before the text conversion, which yields nothing for a boolean. The string "true" is
  // refused.
  if (name == QLatin1String("strip-gps") || name == QLatin1String("strip-metadata")) {
    if (!value.isBool()) return Refused(name, QStringLiteral("must be true or false"));
    (name == QLatin1String("strip-gps") ? output.strip_gps : output.strip_metadata) =
        value.toBool();
    return std::nullopt;
  }
  const std::optional<QString> text = ValueText(value);
  if (name == QLatin1String("suffix")) {
    // A number is refused although ValueText converts it: 5 is no suffix, "5" is.
    if (!value.isString()) return Refused(name, QStringLiteral("must be a text"));
    output.suffix = *text;
    return std::nullopt;
  }
  if (name == QLatin1String("name")) {
    // The string test comes first: it guarantees that text holds a value before it is
    // dereferenced.
    if (!value.isString() || text->isEmpty()) {
      return Refused(name, QStringLiteral("must be a pattern of caption tokens"));
    }
    if (const QString problem = TemplateProblem(*text); !problem.isEmpty()) {
      return Refused(name, problem);
    }
    output.name = *text;
    return std::nullopt;
  }
  if (name == QLatin1String("format")) {
    std::optional<ImageFormat> format;
    if (!text || !ParseFormatValue(*text, &format)) {
      return Refused(name, QStringLiteral("must be png, jpg, webp, tiff or same"));
    }
    output.format = format;
    return std::nullopt;
  }
  if (name == QLatin1String("quality")) {
    std::optional<int> quality;
    if (!text || !ParseQualityValue(*text, &quality)) {
      return Refused(name, QStringLiteral("must be a number from 0 to 100, or same"));
    }
    // The option is nested: the outer level says that the preset sets a quality, the inner one is
    // empty for "same". Assigning an empty inner value still sets the outer one, so "same" differs
    // from a missing member.
    output.quality = quality;
    return std::nullopt;
  }
  if (name == QLatin1String("subsampling")) {
    ChromaSubsampling subsampling = ChromaSubsampling::k444;
    if (!text || !ParseSubsamplingValue(*text, &subsampling)) {
      return Refused(name, QStringLiteral("must be 444, 422 or 420"));
    }
    output.subsampling = subsampling;
    return std::nullopt;
  }
  // An unknown member fails the whole read, so a misspelt option is reported instead of being
  // dropped. A new option therefore needs a branch above before PresetOutputObject may write it.
  return Failure{FailureKind::kMalformed, 0,
                 QStringLiteral("\"Output\" holds an unknown option \"%1\"").arg(name)};
}

// What a preset's output options say, for its one-line summary.
QStringList OutputSummary(const PresetOutput& output) {
  QStringList parts;
  if (output.format) parts << FormatValueText(*output.format);
  if (output.quality) {
    parts << QStringLiteral("quality %1")
                 .arg(*output.quality ? QString::number(**output.quality) : QStringLiteral("same"));
  }
  if (output.subsampling) parts << SubsamplingValueText(*output.subsampling);
  // An empty suffix is a valid setting, but has nothing to show in the summary.
  if (output.suffix && !output.suffix->isEmpty()) {
    parts << QStringLiteral("suffix %1").arg(*output.suffix);
  }
  if (output.name) parts << QStringLiteral("named %1").arg(*output.name);
  if (output.strip_metadata.value_or(false)) parts << QStringLiteral("no metadata");
  if (output.strip_gps.value_or(false)) parts << QStringLiteral("no GPS");
  return parts;
}

// Turns a failed read into an entry that carries the problem, so one broken file does not spoil
// the list. Three rows with quality 90 and the suffix "_web" give "3 layers, quality 90, suffix
// _web".
PresetEntry EntryOf(const QFileInfo& file) {
  PresetEntry entry;
  entry.name = file.completeBaseName();
  entry.path = file.filePath();
  const Result<Preset> preset = ReadPreset(entry.path);
  if (!preset) {
    entry.problem = preset.Why().detail;
    return entry;
  }
  entry.layer_count = static_cast<int>(preset->rows.size());
  QStringList parts = OutputSummary(preset->output);
  parts.prepend(entry.layer_count == 1 ? QStringLiteral("1 layer")
                                       : QStringLiteral("%1 layers").arg(entry.layer_count));
  entry.summary = parts.join(QStringLiteral(", "));
  return entry;
}

}  // namespace

// Only works out the path; WritePreset creates the folder when it first needs it.
QString PresetFolder() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // As XDG says: a relative XDG_DATA_HOME is ignored.
  if (data.isEmpty() || QDir::isRelativePath(data)) {
    data = QDir::home().filePath(QStringLiteral(".local/share"));
  }
  return QDir(data).filePath(QStringLiteral("imarok/presets"));
}

// Returns the reason a name is refused, or nothing when it can be used.
std::optional<QString> PresetNameProblem(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("a preset needs a name");
  // Both limits are needed: 100 times "é" is 200 bytes and passes, while 67 times "€" is 201 bytes
  // and fails though it has few characters. PresetPath adds five more bytes for ".json".
  if (name.size() > kMaxNameCharacters || name.toUtf8().size() > kMaxNameBytes) {
    return QStringLiteral("a preset's name is at most %1 characters and %2 bytes")
        .arg(kMaxNameCharacters)
        .arg(kMaxNameBytes);
  }
  // Such a file would be hidden, and ListPresets leaves hidden files out.
  if (name.startsWith(QLatin1Char('.'))) {
    return QStringLiteral("a preset's name cannot begin with \".\"");
  }
  // A separator would let the path built from the name lead outside the preset folder or into a
  // sub-folder.
  const bool refused = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
  });
  if (refused) {
    return QStringLiteral("a preset's name cannot hold \"/\", \"\\\" or control characters");
  }
  return std::nullopt;
}

QString PresetPath(const QString& name) {
  return QDir(PresetFolder()).filePath(name + QStringLiteral(".json"));
}

// Bytes that are no JSON object, or lack "Output", give empty options and no failure; ReadPreset
// leaves it to the layer parser to refuse such a file.
Result<PresetOutput> ReadPresetOutput(const QByteArray& bytes) {
  PresetOutput output;
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  if (!document.isObject()) return output;
  const QJsonValue member = document.object().value(QStringLiteral("Output"));
  if (member.isUndefined()) return output;
  if (!member.isObject()) {
    return Failure{FailureKind::kMalformed, 0, QStringLiteral("\"Output\" must be an object")};
  }
  const QJsonObject object = member.toObject();
  for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
    // The first refused member ends the read, and the options filled in so far are discarded with
    // it.
    if (std::optional<Failure> refused = ReadMember(it.key(), it.value(), output)) {
      return *refused;
    }
  }
  return output;
}

Result<Preset> ReadPreset(const QString& path) {
  const Result<QByteArray> bytes = ReadFileWithReason(path);
  if (!bytes) return bytes.Why();
  const Result<QString> text = DecodeLayerFileText(*bytes, LayerFileEncoding::kUnicode);
  // A decoding failure is carried over into rows, so the one check below handles both steps.
  Result<QVector<LayerRow>> rows =
      text ? ParseLayerJson(*text) : Result<QVector<LayerRow>>(text.Why());
  if (!rows) {
    return Failure{rows.Why().kind, 0, QStringLiteral("not a layer list: ") + rows.Why().detail};
  }
  Result<PresetOutput> output = ReadPresetOutput(*bytes);
  if (!output) return output.Why();
  return Preset{std::move(*rows), std::move(*output)};
}

// Takes each option only if the preset holds it and `given` denies that the command line set it. A
// preset's quality 80 thus yields to --quality 95, while its format still applies.
void ApplyPresetOutput(const PresetOutput& output, RenderOptions& options,
                       const std::function<bool(const QString& name)>& given) {
  if (output.format && !given(QStringLiteral("format"))) options.format = *output.format;
  if (output.quality && !given(QStringLiteral("quality"))) {
    options.encoding.quality = *output.quality;
    options.encoding.keep_jpeg_quality = false;  // as --quality given: "same" included
  }
  if (output.subsampling && !given(QStringLiteral("subsampling"))) {
    options.encoding.subsampling = output.subsampling;
  }
  if (output.suffix && !given(QStringLiteral("suffix"))) options.suffix = *output.suffix;
  // A name pattern and a suffix exclude each other: either given here sets the preset's aside.
  if (output.name && !given(QStringLiteral("name")) && !given(QStringLiteral("suffix"))) {
    options.name_pattern = *output.name;
    // Must follow the suffix assignment above: a preset holding both ends with its pattern and no
    // suffix, where the other order would leave both set.
    options.suffix.clear();
  }
  // A switch the command line gives only ever turns its option on.
  if (output.strip_gps && !given(QStringLiteral("strip-gps"))) {
    options.encoding.metadata.strip_gps = *output.strip_gps;
  }
  if (output.strip_metadata && !given(QStringLiteral("strip-metadata"))) {
    options.encoding.metadata.strip_metadata = *output.strip_metadata;
  }
}

// The counterpart of ReadMember: each key and value written here must be one it accepts, or the
// saved preset cannot be read back.
QJsonObject PresetOutputObject(const RenderOptions& options) {
  QJsonObject object;
  object.insert(QStringLiteral("format"), FormatValueText(options.format));
  // "same" is written out rather than omitted, so that applying the preset also resets a quality
  // set before.
  object.insert(QStringLiteral("quality"), options.encoding.quality
                                               ? QJsonValue(*options.encoding.quality)
                                               : QJsonValue(QStringLiteral("same")));
  if (options.encoding.subsampling) {
    object.insert(QStringLiteral("subsampling"),
                  SubsamplingValueText(*options.encoding.subsampling));
  }
  object.insert(QStringLiteral("suffix"), options.suffix);
  // ReadMember refuses an empty pattern, so it is left out.
  if (!options.name_pattern.isEmpty()) object.insert(QStringLiteral("name"), options.name_pattern);
  object.insert(QStringLiteral("strip-gps"), options.encoding.metadata.strip_gps);
  object.insert(QStringLiteral("strip-metadata"), options.encoding.metadata.strip_metadata);
  return object;
}

// Replaces a preset that already has this name. Without `output` the file holds the layer list
// alone.
Result<void> WritePreset(const QString& name, const QVector<LayerRow>& rows,
                         const std::optional<RenderOptions>& output) {
  if (const std::optional<QString> problem = PresetNameProblem(name)) {
    return Failure{FailureKind::kBadPath, 0, *problem};
  }
  QString text = LayerJsonText(rows);
  if (output) {
    // The layer JSON as `imarok json` prints it, with "Output" as its root's last member.
    text.chop(1);
    // Relies on the layer JSON ending in its root's brace, with no newline after it, and on the
    // root having a member before the comma: {"a":1} becomes {"a":1,"Output":{...}}.
    text += QStringLiteral(",\"Output\":") +
            QString::fromUtf8(
                QJsonDocument(PresetOutputObject(*output)).toJson(QJsonDocument::Compact)) +
            u'}';
  }
  // Also succeeds when the folder exists already.
  if (!QDir().mkpath(PresetFolder())) {
    return Failure{FailureKind::kPermission, 0,
                   QStringLiteral("cannot create the folder %1").arg(PresetFolder())};
  }
  const Result<WriteResult> written =
      WriteFileAtomically(PresetPath(name), text.toUtf8(), CommitMode::kReplace);
  if (!written) return written.Why();
  return {};
}

// A preset that does not exist is a failure too, with the file system's message as its detail.
Result<void> DeletePreset(const QString& name) {
  if (const std::optional<QString> problem = PresetNameProblem(name)) {
    return Failure{FailureKind::kBadPath, 0, *problem};
  }
  QFile file(PresetPath(name));
  if (file.remove()) return {};
  return Failure{FailureKind::kIo, 0, file.errorString()};
}

// Reads and parses each listed file in full. A missing folder gives an empty list.
QVector<PresetEntry> ListPresets(const QString& folder) {
  QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
  QCollator collator;
  // Digits compare as numbers: "web 2" comes before "web 10".
  collator.setNumericMode(true);
  std::sort(files.begin(), files.end(), [&collator](const QFileInfo& a, const QFileInfo& b) {
    return collator.compare(a.completeBaseName(), b.completeBaseName()) < 0;
  });
  QVector<PresetEntry> entries;
  entries.reserve(files.size());
  for (const QFileInfo& file : files) {
    if (PresetNameProblem(file.completeBaseName())) continue;  // hidden files, and the like
    entries.push_back(EntryOf(file));
  }
  return entries;
}
