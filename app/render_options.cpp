// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/render_options.h"

#include <QCommandLineParser>
#include <optional>

namespace {

// Reads a whole number and accepts it only within low..high, both ends included. The ok flag has
// to be tested because toInt gives 0 for empty, non-numeric or overflowing text, and 0 is a valid
// value for callers whose low is 0, such as the quality and the shard index.
std::optional<int> ParseInt(const QString& text, int low, int high) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

// Splits at the first slash and reads the count before the index, since the count sets the index's
// upper bound. "3/4" gives count 4, so the index may be 0 to 3 and 3 passes; "4/4" fails. "1/2/3"
// fails too, because the part after the first slash, "2/3", is not a number. A count of at least 1
// keeps the range 0..count-1 from being empty.
std::optional<Shard> ParseShard(const QString& text) {
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  if (slash < 0) return std::nullopt;
  const std::optional<int> count = ParseInt(text.mid(slash + 1), 1, 1'000'000);
  if (!count) return std::nullopt;
  const std::optional<int> index = ParseInt(text.left(slash), 0, *count - 1);
  if (!index) return std::nullopt;
  return Shard{*index, *count};
}

// Declares the options, parses, then checks the values one after another and returns at the first
// problem, so a command line with several mistakes reports just one. The results are a usage
// error, the help or the filled options; RenderRefusal is not produced here.
RenderParse ParseRenderOptions(const QStringList& arguments, int cores) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Stamps the layers of a layer list onto each input image, as the preview "
                     "draws them, and writes one output per input."));
  const QCommandLineOption help_option = parser.addHelpOption();
  const QCommandLineOption layers_option(
      QStringLiteral("layers"),
      QStringLiteral("The layer list: layer JSON (.json) or a scheme "
                     "workbook (.zorv)."),
      QStringLiteral("LAYERS"));
  const QCommandLineOption out_option(
      QStringLiteral("out"),
      QStringLiteral("Folder for the outputs (created when missing); each output is named after "
                     "its input."),
      QStringLiteral("DIR"));
  const QCommandLineOption file_option(QStringLiteral("o"),
                                       QStringLiteral("Output file, for a single input file."),
                                       QStringLiteral("FILE"));
  const QCommandLineOption format_option(
      QStringLiteral("format"),
      QStringLiteral("Output format: png, jpg, webp, tiff, or same as the input (default; "
                     "PNG for inputs that cannot be written, JPEG for HEIC and AVIF)."),
      QStringLiteral("png|jpg|webp|tiff|same"), QStringLiteral("same"));
  // The default is text like any typed value, so it passes through the same conversion and range
  // check further down.
  const QCommandLineOption quality_option(
      QStringLiteral("quality"),
      QStringLiteral("JPEG and WebP quality 0..100 (default 92), or same: as estimated from "
                     "the input JPEG."),
      QStringLiteral("N|same"), QStringLiteral("92"));
  // Has no default value on purpose of the later isSet test: leaving the option out must stay
  // distinct from naming one of the three modes.
  const QCommandLineOption subsampling_option(
      QStringLiteral("subsampling"),
      QStringLiteral("JPEG chroma subsampling: 444 keeps thin coloured text sharp, 422 halves "
                     "the colour across, 420 makes the smallest files (default: as the input "
                     "JPEG, 4:4:0 and 4:1:1 included; 444 for other inputs)."),
      QStringLiteral("444|422|420"));
  const QCommandLineOption strip_metadata_option(
      QStringLiteral("strip-metadata"),
      QStringLiteral(
          "Write no EXIF, XMP, IPTC, JPEG comments or camera segments, nor the record "
          "that Imarok stamped the image (the colour profile and the resolution stay)."));
  const QCommandLineOption restamp_option(
      QStringLiteral("restamp"),
      QStringLiteral("Stamp inputs that carry the record of being stamped with this layer list "
                     "already (otherwise they are skipped and reported)."));
  const QCommandLineOption strip_gps_option(
      QStringLiteral("strip-gps"), QStringLiteral("Leave out the GPS position of the metadata."));
  const QCommandLineOption suffix_option(QStringLiteral("suffix"),
                                         QStringLiteral("Text added to each output's base name."),
                                         QStringLiteral("TEXT"));
  // The default is the core count as text and is range-checked like a typed value, so cores must
  // lie in 1..1024 or parsing fails even when -j is not given.
  const QCommandLineOption jobs_option(
      QStringLiteral("j"),
      QStringLiteral("Images rendered at once (default: the number of cores, %1).").arg(cores),
      QStringLiteral("N"), QString::number(cores));
  const QCommandLineOption overwrite_option(
      QStringLiteral("overwrite"),
      QStringLiteral("Replace existing outputs (otherwise they are skipped and reported)."));
  const QCommandLineOption quiet_option(QStringLiteral("quiet"),
                                        QStringLiteral("No progress line."));
  const QCommandLineOption inputs_from_option(
      QStringLiteral("inputs-from"),
      QStringLiteral("Read more inputs from FILE (- for standard input), one path per line; blank "
                     "lines are ignored."),
      QStringLiteral("FILE"));
  const QCommandLineOption shard_option(
      QStringLiteral("shard"),
      QStringLiteral("Render only share K of N of the inputs: every input file, folders expanded, "
                     "is sorted by path and the one at position i (from 0) belongs to share i "
                     "mod N. K counts from 0 (0 to N-1, as a Kubernetes Indexed Job's "
                     "JOB_COMPLETION_INDEX does); the same inputs give the same shares on "
                     "every machine, in whatever order they are given."),
      QStringLiteral("K/N"));
  const QCommandLineOption progress_option(
      QStringLiteral("progress"),
      QStringLiteral("json: print one JSON object per input on standard output as it is done "
                     "(input, output, status written|failed|skipped, milliseconds, message), "
                     "instead of the progress line."),
      QStringLiteral("json"));
  const QCommandLineOption encoding_option = LayerFileEncodingOption();
  const QCommandLineOption layout_option(
      QStringLiteral("layout"),
      QStringLiteral("fit (default): a layer placed on an image of another size keeps its "
                     "distance from its nearest corner, edge or centre, scaled by the shorter "
                     "sides; pixels: it keeps its pixel position and size. Layers with an anchor "
                     "or relative size always follow them."),
      QStringLiteral("fit|pixels"), QStringLiteral("fit"));
  const QCommandLineOption strict_option(
      QStringLiteral("strict"),
      QStringLiteral("Fail an image (not written) when a layer lands off it or is cut by its edge "
                     "by more than half; without it such an image is written and reported."));
  const QCommandLineOption seed_option(
      QStringLiteral("seed"),
      QStringLiteral("Place the layers with random placement at the same places on every run "
                     "with the same N (0 to 4294967295); each image still gets its own."),
      QStringLiteral("N"));
  // An option has to be registered here before parse() to be recognised, so a new one must be
  // added to this list as well as declared. The help option is absent because addHelpOption has
  // already registered it. The order here is also the order in the help text.
  parser.addOptions(
      {layers_option,      out_option,         file_option,           format_option,
       quality_option,     subsampling_option, strip_metadata_option, strip_gps_option,
       suffix_option,      jobs_option,        overwrite_option,      quiet_option,
       inputs_from_option, shard_option,       progress_option,       encoding_option,
       layout_option,      strict_option,      restamp_option,        seed_option});
  // Positional arguments are declared for the help text only; QCommandLineParser does not enforce
  // them, which is why the inputs are checked by hand below.
  parser.addPositionalArgument(QStringLiteral("render"), QStringLiteral("The command."),
                               QStringLiteral("render"));
  parser.addPositionalArgument(
      QStringLiteral("INPUT"),
      QStringLiteral("Image files (PNG, JPEG, HEIC, AVIF, WebP, TIFF, GIF, "
                     "BMP) or folders of them."),
      QStringLiteral("INPUT..."));

  // Pairs each message with the full help text. The explicit return type lets every check return
  // the result directly as the variant. It holds the parser by reference, so it may be used only
  // inside this function.
  const auto usage_error = [&parser](const QString& message) -> RenderParse {
    return UsageError{message, parser.helpText()};
  };
  // parse() reports failure to the caller, whereas process() would print and end the program
  // itself. Errors come before the help test, so an unknown option together with --help yields the
  // usage error.
  if (!parser.parse(arguments)) return usage_error(parser.errorText());
  // Stands ahead of the checks for required options, so asking for help works without --layers or
  // any input.
  if (parser.isSet(help_option)) return RenderHelp{parser.helpText()};

  RenderOptions options;
  options.inputs = parser.positionalArguments();
  // Drops the first positional argument whatever it says, so the command word must be among the
  // arguments. Options placed before it do not matter, as they are not positional.
  if (!options.inputs.isEmpty()) options.inputs.removeFirst();  // the command's own name
  // value() returns an empty string for an option that was not given and has no default, and the
  // last value when an option is repeated.
  options.layers_path = parser.value(layers_option);
  options.out_dir = parser.value(out_option);
  options.out_file = parser.value(file_option);
  options.suffix = parser.value(suffix_option);
  options.overwrite = parser.isSet(overwrite_option);
  options.quiet = parser.isSet(quiet_option);
  options.inputs_from = parser.value(inputs_from_option);
  options.strict = parser.isSet(strict_option);

  if (options.layers_path.isEmpty()) return usage_error(QStringLiteral("--layers is missing."));
  // An empty value given explicitly would otherwise look the same as the option being left out,
  // and be passed over in silence.
  if (parser.isSet(inputs_from_option) && options.inputs_from.isEmpty()) {
    return usage_error(QStringLiteral("--inputs-from needs a file, or - for standard input."));
  }
  if (options.inputs.isEmpty() && options.inputs_from.isEmpty()) {
    return usage_error(QStringLiteral("No input given."));
  }
  // The two flags are equal when both or neither are given, so this one comparison refuses both
  // cases and leaves exactly one destination.
  if (parser.isSet(out_option) == parser.isSet(file_option)) {
    return usage_error(QStringLiteral("Give either --out DIR or -o FILE."));
  }
  if (parser.isSet(out_option) && options.out_dir.isEmpty()) {
    return usage_error(QStringLiteral("--out needs a folder."));
  }
  // Only the number of paths is checked. A list from --inputs-from is refused even beside a single
  // path, because it can add more inputs than one output file can hold.
  if (parser.isSet(file_option) && (options.out_file.isEmpty() || options.inputs.size() != 1 ||
                                    !options.inputs_from.isEmpty())) {
    return usage_error(QStringLiteral("-o FILE takes exactly one input."));
  }
  if (parser.isSet(shard_option)) {
    const std::optional<Shard> shard = ParseShard(parser.value(shard_option));
    if (!shard) {
      return usage_error(
          QStringLiteral("--shard must be K/N with 0 <= K < N (K counts from 0), not \"%1\".")
              .arg(parser.value(shard_option)));
    }
    // Checked after the value itself, so a malformed share is reported first even when -o is also
    // present.
    if (parser.isSet(file_option)) {
      return usage_error(QStringLiteral("--shard needs --out DIR, not -o FILE."));
    }
    options.shard = *shard;
  }
  if (parser.isSet(progress_option)) {
    // The comparison is case-sensitive, unlike those for --format and --layout, so "JSON" is
    // refused.
    if (parser.value(progress_option) != QLatin1String("json")) {
      return usage_error(QStringLiteral("--progress takes json."));
    }
    options.progress_json = true;
  }

  const QString format = parser.value(format_option).toLower();
  // The starting value only gives FormatOfSuffix somewhere to write; it reaches the options only
  // after a successful lookup.
  ImageFormat written = ImageFormat::kPng;
  if (format != QLatin1String("same")) {
    // BMP is turned down separately because the lookup can recognise it although it is not offered
    // as an output format. With "same" this block is skipped and options.format is left untouched.
    if (!FormatOfSuffix(format, &written) || written == ImageFormat::kBmp) {
      return usage_error(QStringLiteral("--format must be png, jpg, webp, tiff or same."));
    }
    options.format = written;
  }

  // The option, its accepted names and its error text all come from the LayerFileEncoding helpers,
  // so nothing here has to list them.
  const std::optional<LayerFileEncoding> layers_encoding =
      LayerFileEncodingNamed(parser.value(encoding_option));
  if (!layers_encoding) return usage_error(LayerFileEncodingUsage());
  options.layers_encoding = *layers_encoding;

  // A reference into options, so the settings below need no copying back.
  OutputEncoding& encoding = options.encoding;
  const QString quality_text = parser.value(quality_option);
  if (quality_text.compare(QLatin1String("same"), Qt::CaseInsensitive) == 0) {
    // An empty quality stands for "same", as opposed to a number.
    encoding.quality.reset();
  } else {
    encoding.quality = ParseInt(quality_text, 0, 100);
    // Must directly follow the conversion: ParseInt also answers with an empty value on failure,
    // so without this test "--quality 120" would pass as "same".
    if (!encoding.quality) {
      return usage_error(QStringLiteral("--quality must be a number from 0 to 100, or same."));
    }
  }
  if (parser.isSet(subsampling_option)) {
    const QString subsampling = parser.value(subsampling_option);
    if (subsampling == QLatin1String("444")) {
      encoding.subsampling = ChromaSubsampling::k444;
    } else if (subsampling == QLatin1String("422")) {
      encoding.subsampling = ChromaSubsampling::k422;
    } else if (subsampling == QLatin1String("420")) {
      encoding.subsampling = ChromaSubsampling::k420;
    } else {
      return usage_error(QStringLiteral("--subsampling must be 444, 422 or 420."));
    }
  }
  encoding.metadata.strip_metadata = parser.isSet(strip_metadata_option);
  encoding.metadata.strip_gps = parser.isSet(strip_gps_option);
  options.restamp = parser.isSet(restamp_option);

  const QString layout = parser.value(layout_option).toLower();
  if (layout != QLatin1String("fit") && layout != QLatin1String("pixels")) {
    return usage_error(QStringLiteral("--layout must be fit or pixels."));
  }
  // Any text other than the two names has been refused above, so false here can only mean pixels.
  options.fit = layout == QLatin1String("fit");
  const std::optional<int> jobs = ParseInt(parser.value(jobs_option), 1, 1024);
  if (!jobs) return usage_error(QStringLiteral("-j must be a number from 1 to 1024."));
  options.jobs = *jobs;
  if (parser.isSet(seed_option)) {
    bool ok = false;
    // Read in 64 bits because the upper half of the range does not fit an int. 4294967296 is thus
    // read in full and refused by the comparison, where a plain cast would wrap it to 0.
    const qulonglong seed = parser.value(seed_option).toULongLong(&ok);
    if (!ok || seed > 0xFFFFFFFFu) {
      return usage_error(QStringLiteral("--seed must be a number from 0 to 4294967295."));
    }
    options.seed = static_cast<quint32>(seed);
  }
  return options;
}
