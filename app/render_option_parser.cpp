// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/render_option_parser.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHash>
#include <optional>
#include <utility>
#include <vector>

#include "app/encoding_option.h"
#include "batch/preset.h"
#include "batch/render_option_values.h"
#include "engine/image_codec.h"
#include "engine/jpeg_quality.h"
#include "engine/text_template.h"

namespace {

// Turns the command line of render into options, a help text, a usage error or a refusal. Two
// tables pair an option's help with the function that reads its value, and ParseRenderOptions runs
// through them, collecting refusals by option name instead of stopping at the first. It then
// checks how the options fit together, tells one problem in a fixed order and lets a preset fill
// in what the command line left open. Defaults pass through the same readers as given values, so a
// reader can run for an option that was not given.
std::optional<int> ParseInt(const QString& text, int low, int high) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // Text that is no number, or one too large for an int, clears the flag; the limits themselves
  // are allowed.
  if (!ok || value < low || value > high) return std::nullopt;
  return value;
}

// Which refusal is told when several values are refused ("o": --shard with -o).
constexpr const char* kRefusalOrder[] = {"shard",    "o",       "progress", "format",
                                         "encoding", "quality", "lossless", "subsampling",
                                         "name",     "layout",  "j",        "seed"};

// What the command line gave for one option.
struct GivenOption {
  // Tells a value the user typed from a default with the same text; ReadQuality depends on the
  // difference.
  bool set = false;
  QString value;  ///< the value, or the default when not set
};

// Reads one option into the options; the usage error when its value is refused.
using OptionReader = std::optional<QString> (*)(const GivenOption& given, RenderOptions& options);

// One option of `render`: what the help shows of it (names, help, value name, default) and how
// its value is read.
struct RenderOptionSpec {
  // Its first name is the key under which a refusal is stored.
  QCommandLineOption option;
  // A plain function pointer, so a reader cannot capture anything and works on its two arguments
  // alone.
  OptionReader read;
};

// Builds a table row for an option that takes a value. An empty default means that the reader gets
// an empty text when the option is not given, and has to accept that or check the set flag first.
RenderOptionSpec Option(const QString& name, const QString& help, const QString& value_name,
                        const QString& default_value, OptionReader read) {
  return {QCommandLineOption(name, help, value_name, default_value), read};
}

// Builds a table row for an option without a value; its reader looks at the set flag, not at the
// text.
RenderOptionSpec Switch(const QString& name, const QString& help, OptionReader read) {
  return {QCommandLineOption(name, help), read};
}

// The field is a template argument, so each use is a separate plain function that fits
// OptionReader. It refuses nothing: an empty path passes here and is caught later by
// OutputsProblem where it matters.
template <QString RenderOptions::*field>
std::optional<QString> ReadText(const GivenOption& given, RenderOptions& options) {
  options.*field = given.value;
  return std::nullopt;
}

// Writes the field in both cases, so an option that is not given sets it to false whatever it held
// before.
template <bool RenderOptions::*field>
std::optional<QString> ReadFlag(const GivenOption& given, RenderOptions& options) {
  options.*field = given.set;
  return std::nullopt;
}

// Written out by hand because the field sits inside the encoding's metadata choice, which a
// pointer to a member of RenderOptions cannot reach.
std::optional<QString> ReadStripMetadata(const GivenOption& given, RenderOptions& options) {
  options.encoding.metadata.strip_metadata = given.set;
  return std::nullopt;
}

// Reaches into the same nested metadata choice as the reader above, and likewise stores false when
// not given.
std::optional<QString> ReadStripGps(const GivenOption& given, RenderOptions& options) {
  options.encoding.metadata.strip_gps = given.set;
  return std::nullopt;
}

// Without --format the table's default "same" arrives here and is parsed like a typed value.
std::optional<QString> ReadFormat(const GivenOption& given, RenderOptions& options) {
  if (ParseFormatValue(given.value, &options.format)) return std::nullopt;
  return QStringLiteral("--format must be png, jpg, webp, tiff or same.");
}

std::optional<QString> ReadQuality(const GivenOption& given, RenderOptions& options) {
  // Not given: a JPEG written as JPEG keeps its own quality, other outputs take the default.
  options.encoding.keep_jpeg_quality = !given.set;
  // Runs for the default too, so the quality holds a usable number even when --quality is not
  // given.
  if (ParseQualityValue(given.value, &options.encoding.quality)) return std::nullopt;
  return QStringLiteral("--quality must be a number from 0 to 100, or same.");
}

// Accepts the three words in any case, so "Never" works like "never". The default "auto" comes
// through here as well.
std::optional<QString> ReadLossless(const GivenOption& given, RenderOptions& options) {
  const QString mode = given.value.toLower();
  if (mode == QLatin1String("auto")) {
    options.encoding.lossless = LosslessMode::kAuto;
  } else if (mode == QLatin1String("never")) {
    options.encoding.lossless = LosslessMode::kNever;
  } else if (mode == QLatin1String("always")) {
    options.encoding.lossless = LosslessMode::kAlways;
  } else {
    return QStringLiteral("--lossless must be auto, never or always.");
  }
  return std::nullopt;
}

std::optional<QString> ReadSubsampling(const GivenOption& given, RenderOptions& options) {
  // Left alone, the field stays unset, and RenderImageBytes then follows the input JPEG or falls
  // back to 4:4:4. Parsing the empty text instead would refuse a command line that never named the
  // option.
  if (!given.set) return std::nullopt;
  // The parser fills a plain value while the option's field can also be unset, so the result goes
  // through a local and is stored after it was accepted.
  ChromaSubsampling subsampling = ChromaSubsampling::k444;
  if (!ParseSubsamplingValue(given.value, &subsampling)) {
    return QStringLiteral("--subsampling must be 444, 422 or 420.");
  }
  options.encoding.subsampling = subsampling;
  return std::nullopt;
}

std::optional<QString> ReadName(const GivenOption& given, RenderOptions& options) {
  // An option that is not given also arrives as empty text, so this has to come before the check
  // for an empty pattern.
  if (!given.set) return std::nullopt;
  if (given.value.isEmpty()) return QStringLiteral("--name needs a pattern.");
  // The same check that caption templates get when the layers are loaded; a faulty token is told
  // here before any photo is opened.
  const QString problem = TemplateProblem(given.value);
  if (!problem.isEmpty()) return QStringLiteral("--name: %1.").arg(problem);
  options.name_pattern = given.value;
  return std::nullopt;
}

// Without -j the value is the core count that RunOptionTable set as the default, so on eight cores
// the text "8" is parsed here.
std::optional<QString> ReadJobs(const GivenOption& given, RenderOptions& options) {
  const std::optional<int> jobs = ParseInt(given.value, 1, 1024);
  if (!jobs) return QStringLiteral("-j must be a number from 1 to 1024.");
  options.jobs = *jobs;
  return std::nullopt;
}

std::optional<QString> ReadSeed(const GivenOption& given, RenderOptions& options) {
  // Keeps the seed unset, and LoadLayers then uses its fixed default seed.
  if (!given.set) return std::nullopt;
  bool ok = false;
  // Read as 64 bits and then limited: 4294967295 passes, 4294967296 is refused, where a bare cast
  // to 32 bits would turn it into 0.
  const qulonglong seed = given.value.toULongLong(&ok);
  if (!ok || seed > 0xFFFFFFFFu)
    return QStringLiteral("--seed must be a number from 0 to 4294967295.");
  options.seed = static_cast<quint32>(seed);
  return std::nullopt;
}

// Without --shard the options keep the share they start with. The message repeats the text given,
// since K/N is easily mistyped as N/K.
std::optional<QString> ReadShard(const GivenOption& given, RenderOptions& options) {
  if (!given.set) return std::nullopt;
  const std::optional<Shard> shard = ParseShard(given.value);
  if (!shard) {
    return QStringLiteral("--shard must be K/N with 0 <= K < N (K counts from 0), not \"%1\".")
        .arg(given.value);
  }
  options.shard = *shard;
  return std::nullopt;
}

std::optional<QString> ReadProgress(const GivenOption& given, RenderOptions& options) {
  // Not given means the progress line; the empty text would otherwise be refused below.
  if (!given.set) return std::nullopt;
  // Compared as written, unlike --lossless and --layout: "JSON" is refused.
  if (given.value != QLatin1String("json")) return QStringLiteral("--progress takes json.");
  options.progress_json = true;
  return std::nullopt;
}

// Has no check of the set flag, so the option's own default must be a name that
// LayerFileEncodingNamed knows.
std::optional<QString> ReadEncoding(const GivenOption& given, RenderOptions& options) {
  const std::optional<LayerFileEncoding> encoding = LayerFileEncodingNamed(given.value);
  if (!encoding) return LayerFileEncodingUsage();
  options.layers_encoding = *encoding;
  return std::nullopt;
}

// Any case is accepted. The result matters in LoadLayers: with pixels it clears the design size of
// the layers, which makes them keep their pixel values on every image.
std::optional<QString> ReadLayout(const GivenOption& given, RenderOptions& options) {
  const QString layout = given.value.toLower();
  if (layout != QLatin1String("fit") && layout != QLatin1String("pixels")) {
    return QStringLiteral("--layout must be fit or pixels.");
  }
  // The check above leaves two words, so whatever is not fit is pixels.
  options.fit = layout == QLatin1String("fit");
  return std::nullopt;
}

// The options of `render` that say what is read and written, in the order the help lists them.
std::vector<RenderOptionSpec> OutputOptionTable() {
  // A row's place decides where the help shows it, and the order in which values are read. It does
  // not decide which refusal is told; kRefusalOrder does that.
  return {
      Option(QStringLiteral("layers"),
             QStringLiteral("The layer list: layer JSON (.json) or a scheme workbook (.zorv)."),
             QStringLiteral("LAYERS"), QString(), ReadText<&RenderOptions::layers_path>),
      Option(QStringLiteral("preset"),
             QStringLiteral("In place of --layers: the layer list of a preset, with the output "
                            "options it fixes ('imarok presets' lists them); options given here "
                            "win over the preset's."),
             QStringLiteral("NAME"), QString(), ReadText<&RenderOptions::preset>),
      Option(QStringLiteral("out"),
             QStringLiteral("Folder for the outputs (created when missing); each output is named "
                            "after its input."),
             QStringLiteral("DIR"), QString(), ReadText<&RenderOptions::out_dir>),
      Option(QStringLiteral("o"), QStringLiteral("Output file, for a single input file."),
             QStringLiteral("FILE"), QString(), ReadText<&RenderOptions::out_file>),
      Option(QStringLiteral("format"),
             QStringLiteral("Output format: png, jpg, webp, tiff, or same as the input (default; "
                            "PNG for inputs that cannot be written, JPEG for HEIC and AVIF)."),
             QStringLiteral("png|jpg|webp|tiff|same"), QStringLiteral("same"), ReadFormat),
      Option(QStringLiteral("quality"),
             QStringLiteral("JPEG and WebP quality 0..100, or same: as estimated from the input "
                            "JPEG. Default: a JPEG input written as JPEG keeps its own quality "
                            "and coding (see --lossless); other outputs %1.")
                 .arg(kRenderJpegQuality),
             QStringLiteral("N|same"), QString::number(kRenderJpegQuality), ReadQuality),
      Option(QStringLiteral("lossless"),
             QStringLiteral("auto (default): a JPEG input written as JPEG with no --quality (or "
                            "--quality same) keeps its coding, only the blocks under the marks "
                            "coded again, so the rest of the photo loses nothing; it goes the "
                            "full way (decoded and encoded whole) when it cannot, and --progress "
                            "json says why. never: always the full way. always: a photo that "
                            "cannot keep its coding fails with the reason."),
             QStringLiteral("auto|never|always"), QStringLiteral("auto"), ReadLossless),
      Option(QStringLiteral("subsampling"),
             QStringLiteral("JPEG chroma subsampling: 444 keeps thin coloured text sharp, 422 "
                            "halves the colour across, 420 makes the smallest files (default: as "
                            "the input JPEG, 4:4:0 and 4:1:1 included; 444 for other inputs)."),
             QStringLiteral("444|422|420"), QString(), ReadSubsampling),
      Switch(QStringLiteral("strip-metadata"),
             QStringLiteral("Write no EXIF, XMP, IPTC, JPEG comments or camera segments, nor the "
                            "record that Imarok stamped the image (the colour profile and the "
                            "resolution stay)."),
             ReadStripMetadata),
      Switch(QStringLiteral("strip-gps"),
             QStringLiteral("Leave out the GPS position of the metadata."), ReadStripGps),
      Option(QStringLiteral("suffix"), QStringLiteral("Text added to each output's base name."),
             QStringLiteral("TEXT"), QString(), ReadText<&RenderOptions::suffix>),
      Option(
          QStringLiteral("name"),
          QStringLiteral("Name each output from a pattern of caption tokens, the output "
                         "format's extension appended: {name} (the input's name without its "
                         "extension), {ext}, {date:yyyy-MM-dd}, {camera}, {counter:START:DIGITS} "
                         "(the input's place among all inputs, sorted by path), ... "
                         "\"{date:yyyy-MM-dd}_{counter:1:4}\" gives 2024-05-01_0001.jpg. / \\ "
                         ": * ? \" < > | and control characters become _; a name is cut at 200 "
                         "bytes. Not with --suffix."),
          QStringLiteral("PATTERN"), QString(), ReadName),
  };
}

// The options of `render` that say how it runs, in the order the help lists them.
std::vector<RenderOptionSpec> RunOptionTable(int cores) {
  // This option comes ready-made with its names, help and default, so its row below is written as
  // a bare pair instead of through Option.
  const QCommandLineOption encoding = LayerFileEncodingOption();
  return {
      Option(
          QStringLiteral("j"),
          QStringLiteral("Images rendered at once (default: the number of cores, %1).").arg(cores),
          QStringLiteral("N"), QString::number(cores), ReadJobs),
      Switch(QStringLiteral("recursive"),
             QStringLiteral("Read the sub-folders of the folders given too (hidden ones, links "
                            "to folders and the output folder left out) and write each output "
                            "into the same sub-folder under --out."),
             ReadFlag<&RenderOptions::recursive>),
      Switch(QStringLiteral("overwrite"),
             QStringLiteral("Replace existing outputs (otherwise they are skipped and reported)."),
             ReadFlag<&RenderOptions::overwrite>),
      Switch(QStringLiteral("resume"),
             QStringLiteral("Keep a manifest in the output folder (.imarok-manifest.jsonl, or "
                            ".imarok-manifest-K-of-N.jsonl with --shard) and skip each input it "
                            "records as done with the same layer list, options and caption texts "
                            "whose output is still there with its size; every other input is "
                            "rendered again, replacing its output. A rerun of a stopped, killed "
                            "or failed batch does only what is left."),
             ReadFlag<&RenderOptions::resume>),
      Switch(QStringLiteral("dry-run"),
             QStringLiteral("Print what a run would do with each input (its output, its share, "
                            "written or skipped and why, the layers its size would cut) without "
                            "decoding a photo or writing a file."),
             ReadFlag<&RenderOptions::dry_run>),
      Switch(QStringLiteral("quiet"), QStringLiteral("No progress line."),
             ReadFlag<&RenderOptions::quiet>),
      Option(QStringLiteral("inputs-from"),
             QStringLiteral("Read more inputs from FILE (- for standard input), one path per "
                            "line; blank lines are ignored."),
             QStringLiteral("FILE"), QString(), ReadText<&RenderOptions::inputs_from>),
      Option(QStringLiteral("shard"),
             QStringLiteral("Render only share K of N of the inputs: each input file belongs to "
                            "the share that a hash of its name gives (its path within the folder "
                            "given, or the argument as given), so adding or removing photos never "
                            "moves the others. K counts from 0 (0 to N-1, as a Kubernetes Indexed "
                            "Job's JOB_COMPLETION_INDEX does); the same inputs give the same "
                            "shares on every machine, in whatever order they are given."),
             QStringLiteral("K/N"), QString(), ReadShard),
      Option(QStringLiteral("progress"),
             QStringLiteral("json: print one JSON object per input on standard output as it is "
                            "done (input, output, status written|failed|skipped, milliseconds, "
                            "message; for a written output its way lossless|full and the "
                            "way_reason of full), instead of the progress line."),
             QStringLiteral("json"), QString(), ReadProgress),
      {encoding, ReadEncoding},
      Option(QStringLiteral("layout"),
             QStringLiteral("fit (default): a layer placed on an image of another size keeps its "
                            "distance from its nearest corner, edge or centre, scaled by the "
                            "shorter sides; pixels: it keeps its pixel position and size. Layers "
                            "with an anchor or relative size always follow them."),
             QStringLiteral("fit|pixels"), QStringLiteral("fit"), ReadLayout),
      Switch(QStringLiteral("strict"),
             QStringLiteral("Fail an image (not written) when a layer lands off it or is cut by "
                            "its edge by more than half; without it such an image is written and "
                            "reported."),
             ReadFlag<&RenderOptions::strict>),
      Switch(QStringLiteral("restamp"),
             QStringLiteral("Stamp inputs that carry the record of being stamped with this layer "
                            "list already (otherwise they are skipped and reported)."),
             ReadFlag<&RenderOptions::restamp>),
      Option(QStringLiteral("seed"),
             QStringLiteral("Seed of random placement, 0 to 4294967295 (default 0): each image's "
                            "places come from N and the image's path, so a rerun draws the same "
                            "bytes; another N gives other places."),
             QStringLiteral("N"), QString(), ReadSeed),
  };
}

// The options of `render`, in the order the help lists them.
std::vector<RenderOptionSpec> RenderOptionTable(int cores) {
  std::vector<RenderOptionSpec> table = OutputOptionTable();
  // The rows can be moved out because the second table is a temporary that lives until the loop
  // ends.
  for (RenderOptionSpec& spec : RunOptionTable(cores)) table.push_back(std::move(spec));
  return table;
}

// What the inputs and outputs given together must be; the usage error when they are not.
std::optional<QString> OutputsProblem(const QCommandLineParser& parser,
                                      const RenderOptions& options) {
  // Whether an option was given is asked of the parser, because --out with an empty text and no
  // --out at all leave the same empty field but deserve different messages.
  const bool out_set = parser.isSet(QStringLiteral("out"));
  const bool file_set = parser.isSet(QStringLiteral("o"));
  // A preset passes this check because ParseRenderOptions has already put its path into the same
  // field.
  if (options.layers_path.isEmpty()) return QStringLiteral("--layers is missing.");
  if (parser.isSet(QStringLiteral("inputs-from")) && options.inputs_from.isEmpty()) {
    return QStringLiteral("--inputs-from needs a file, or - for standard input.");
  }
  // A list file alone is enough here. It is read later, by CompleteInputs, so it may still turn
  // out to hold nothing.
  if (options.inputs.isEmpty() && options.inputs_from.isEmpty()) {
    return QStringLiteral("No input given.");
  }
  // Equal means both or neither, and the one message covers the two cases.
  if (out_set == file_set) return QStringLiteral("Give either --out DIR or -o FILE.");
  if (out_set && options.out_dir.isEmpty()) return QStringLiteral("--out needs a folder.");
  // A list file is refused along with a second input, since its length is not known yet.
  // CompleteInputs relies on this when it looks at the first input.
  if (file_set && (options.out_file.isEmpty() || options.inputs.size() != 1 ||
                   !options.inputs_from.isEmpty())) {
    return QStringLiteral("-o FILE takes exactly one input.");
  }
  return std::nullopt;
}

// Sets the output options the preset fixes and the command line leaves; the refusal when the
// preset cannot be read or its "Output" is refused. Its layer list is read with the others.
std::optional<RenderRefusal> ApplyPreset(const QCommandLineParser& parser, RenderOptions& options) {
  // Starts every refusal below, so the user can see that the preset is at fault and not an option
  // typed on the command line.
  const QString named = QStringLiteral("preset \"%1\": ").arg(options.preset);
  // Asked before reading, so that a mistyped name is answered with the folder that was searched
  // rather than with a bare read error.
  if (!QFileInfo::exists(options.layers_path)) {
    return RenderRefusal{
        named +
        QStringLiteral("no such preset in %1").arg(QFileInfo(options.layers_path).absolutePath())};
  }
  const Result<QByteArray> bytes = ReadFileWithReason(options.layers_path);
  if (!bytes) return RenderRefusal{named + bytes.Why().detail};
  // Takes the output options alone from the bytes; LoadLayers opens the same file again for its
  // layers.
  const Result<PresetOutput> output = ReadPresetOutput(*bytes);
  if (!output) return RenderRefusal{named + output.Why().detail};
  // Runs after the readers have stored their defaults, so a preset value can replace a default.
  // The callback tells which options were typed: with --quality 85 on the command line, a quality
  // fixed by the preset is left out.
  ApplyPresetOutput(*output, options,
                    [&parser](const QString& name) { return parser.isSet(name); });
  return std::nullopt;
}

// These entries shape the usage text. The parser does not enforce them, which is why a missing
// input is checked by OutputsProblem.
void AddPositionalArguments(QCommandLineParser& parser) {
  parser.addPositionalArgument(QStringLiteral("render"), QStringLiteral("The command."),
                               QStringLiteral("render"));
  parser.addPositionalArgument(
      QStringLiteral("INPUT"),
      QStringLiteral("Image files (PNG, JPEG, HEIC, HEIF, AVIF, TIFF, WebP, GIF, BMP) or folders "
                     "of them."),
      QStringLiteral("INPUT..."));
}

}  // namespace

// Reads the count first because it limits the index: "2/8" gives index 2 of 8, while "8/8" is
// refused as the index may reach 7 at most. Text without a slash is refused, and so is "1/2/3",
// whose part after the first slash is no number. The count goes up to a million.
std::optional<Shard> ParseShard(const QString& text) {
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  if (slash < 0) return std::nullopt;
  const std::optional<int> count = ParseInt(text.mid(slash + 1), 1, 1'000'000);
  if (!count) return std::nullopt;
  const std::optional<int> index = ParseInt(text.left(slash), 0, *count - 1);
  if (!index) return std::nullopt;
  return Shard{*index, *count};
}

// The order of the checks decides what the user is told: syntax errors, then help, preset naming,
// missing or clashing inputs and outputs, refused values, and last whatever the preset file itself
// gets wrong.
RenderParse ParseRenderOptions(const QStringList& arguments, int cores) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Stamps the layers of a layer list onto each input image, as the preview "
                     "draws them, and writes one output per input.\n\nExit status: 0 when every "
                     "output is written (or skipped as done by --resume); 1 when some input "
                     "failed for good (not an image, damaged, a layer that cannot be drawn, an "
                     "output kept); 75 when the only failures may pass on a retry (no space, an "
                     "I/O error, out of memory, an output folder not reachable); 2 for a wrong "
                     "command line; 130 or 143 when stopped by SIGINT or SIGTERM.\n\nJPEG "
                     "photos written as JPEG keep their own quality and coding by default:\n"
                     "  imarok render --layers marks.json --out stamped photos/\n"
                     "re-encodes only the blocks under the marks (PNG, WebP and other inputs get "
                     "quality %1). To encode every photo whole at a quality of your choice:\n"
                     "  imarok render --layers marks.json --out stamped --quality 85 photos/\n"
                     "or whole at each photo's own quality:\n"
                     "  imarok render --layers marks.json --out stamped --lossless never photos/")
          .arg(kRenderJpegQuality));
  const QCommandLineOption help_option = parser.addHelpOption();
  const std::vector<RenderOptionSpec> table = RenderOptionTable(cores);
  // Must be complete before parsing, or the parser would report the options as unknown.
  for (const RenderOptionSpec& spec : table) parser.addOption(spec.option);
  AddPositionalArguments(parser);

  // Takes the help text at the moment of the error, so it has to be called after the options and
  // arguments have been added.
  const auto usage_error = [&parser](const QString& message) -> RenderParse {
    return UsageError{message, parser.helpText()};
  };
  // Parsing this way returns errors to the caller; the parser's process function would print them
  // and end the program itself.
  if (!parser.parse(arguments)) return usage_error(parser.errorText());
  // Answered before any value is read, so --help works beside a wrong value or without inputs.
  if (parser.isSet(help_option)) return RenderHelp{parser.helpText()};

  RenderOptions options;
  options.inputs = parser.positionalArguments();
  // The program name is already left out by the parser: "imarok render a.jpg" gives "render" and
  // "a.jpg", and this leaves "a.jpg".
  if (!options.inputs.isEmpty()) options.inputs.removeFirst();  // the command's own name
  // Every value is read; what the inputs and outputs lack is told first, then one refusal.
  QHash<QString, QString> refused;  // by the option's name
  for (const RenderOptionSpec& spec : table) {
    // An option given twice counts with its last value: --seed 1 --seed 2 reads 2.
    const GivenOption given{parser.isSet(spec.option), parser.value(spec.option)};
    if (const std::optional<QString> problem = spec.read(given, options)) {
      // Stored under the first of the option's names, the spelling that kRefusalOrder has to use.
      refused.insert(spec.option.names().first(), *problem);
    }
  }
  if (parser.isSet(QStringLiteral("preset"))) {
    if (parser.isSet(QStringLiteral("layers"))) {
      return usage_error(QStringLiteral("Give either --layers or --preset, not both."));
    }
    // Checked before the name becomes part of a path.
    if (const std::optional<QString> problem = PresetNameProblem(options.preset)) {
      return usage_error(QStringLiteral("--preset: %1.").arg(*problem));
    }
    // From here on a preset is a layer list like any other; OutputsProblem, ApplyPreset and
    // LoadLayers all read this field.
    options.layers_path = PresetPath(options.preset);
  }
  if (parser.isSet(QStringLiteral("name")) && parser.isSet(QStringLiteral("suffix"))) {
    // Replaces a refusal that ReadName may have stored, so a faulty pattern given together with
    // --suffix is answered with the clash.
    refused.insert(QStringLiteral("name"),
                   QStringLiteral("--name and --suffix cannot be given together."));
  }
  if (parser.isSet(QStringLiteral("shard")) && parser.isSet(QStringLiteral("o"))) {
    // The reader of -o refuses nothing itself, so this key is free. A malformed --shard still
    // comes first in the order.
    refused.insert(QStringLiteral("o"), QStringLiteral("--shard needs --out DIR, not -o FILE."));
  }
  // Told ahead of the refused values: without any input the answer is "No input given." even if
  // --quality is wrong too.
  if (const std::optional<QString> problem = OutputsProblem(parser, options)) {
    return usage_error(*problem);
  }
  // A fixed order keeps the message the same from run to run, which walking the hash would not. A
  // refusal stored under a name that is not in the list would go untold and the run would carry
  // on, so a new reader that can refuse needs its name there.
  for (const char* name : kRefusalOrder) {
    const auto found = refused.constFind(QLatin1String(name));
    if (found != refused.constEnd()) return usage_error(*found);
  }
  // Left to the end, so that the preset file is opened only for a command line that is otherwise
  // in order. Its failures are refusals, shown without the help text and with exit status 1
  // instead of 2.
  if (!options.preset.isEmpty()) {
    if (std::optional<RenderRefusal> refusal = ApplyPreset(parser, options)) return *refusal;
  }
  return options;
}
