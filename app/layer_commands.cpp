// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/layer_commands.h"

#include <QCommandLineParser>
#include <QIODevice>
#include <optional>
#include <utility>
#include <variant>

#include "app/encoding_option.h"
#include "exchange/command_script.h"
#include "exchange/layer_file.h"
#include "exchange/layer_json.h"

namespace {

// One positional argument as the help lists it; ParseFixed also takes the number of these entries
// as the number of arguments it demands.
struct Positionals {
  QString name;
  QString description;
};

// What ParseFixed returns when the command is to run: the positionals without the command's own
// name, as many as were asked for, so callers may index them unchecked, and the encoding.
struct ParsedCommand {
  QStringList positionals;
  LayerFileEncoding encoding = LayerFileEncoding::kUnicode;
};

// Parses a command that takes exactly the given positional arguments and no options but --help
// and --encoding. Returns them, or the exit status when the command is already answered.
std::variant<ParsedCommand, int> ParseFixed(const QStringList& arguments, CommandStreams& streams,
                                            const QString& description,
                                            const QVector<Positionals>& positionals) {
  // The checks below run in order: syntax, --help, argument count, encoding. So "json --help" is
  // answered although LAYERS is absent, while an unknown option beside --help is still a usage
  // error.
  QCommandLineParser parser;
  parser.setApplicationDescription(description);
  const QCommandLineOption help_option = parser.addHelpOption();
  const QCommandLineOption encoding_option = LayerFileEncodingOption();
  parser.addOption(encoding_option);
  const QString command = arguments.value(1);
  // Declared so that the usage line in the help shows the command's name; the parser does not
  // compare it with what was typed.
  parser.addPositionalArgument(command, QStringLiteral("The command."), command);
  for (const Positionals& positional : positionals) {
    parser.addPositionalArgument(positional.name, positional.description);
  }
  // The returned int selects the status side of the variant, which the callers pass on as their
  // exit status.
  auto usage = [&](const QString& message) {
    streams.err << message << "\n\n" << parser.helpText();
    return kExitUsage;
  };
  // parse() only reports, whereas process() would print and end the program by itself; this way
  // the messages go through the given streams and the status reaches the caller.
  if (!parser.parse(arguments)) return usage(parser.errorText());
  if (parser.isSet(help_option)) {
    streams.out << parser.helpText();
    return kExitDone;
  }
  ParsedCommand parsed;
  parsed.positionals = parser.positionalArguments();
  // Needs a non-empty list, which holds because RunCommand has matched the command's name as the
  // first word after the program. For "json a.json" the parser gives json and a.json, and a.json
  // is left.
  parsed.positionals.removeFirst();  // the command's own name
  // Too many arguments are refused like too few: "convert a.json" leaves 1 where 2 are expected.
  if (parsed.positionals.size() != positionals.size()) {
    return usage(QStringLiteral("Expected %1 argument(s), got %2.")
                     .arg(positionals.size())
                     .arg(parsed.positionals.size()));
  }
  const std::optional<LayerFileEncoding> encoding =
      LayerFileEncodingNamed(parser.value(encoding_option));
  if (!encoding) return usage(LayerFileEncodingUsage());
  parsed.encoding = *encoding;
  return parsed;
}

// Reads the rows and reports a failure on stderr, so callers need only return kExitFailed. A
// notice can come with a successful read; it goes to stderr as well, which keeps stdout for the
// result, and the rows are still returned.
std::optional<QVector<LayerRow>> Read(const QString& path, LayerFileEncoding encoding,
                                      CommandStreams& streams) {
  QString notice;
  Result<QVector<LayerRow>> rows = ReadLayerFile(path, encoding, &notice);
  if (!rows) {
    streams.err << path << ": " << rows.Why().detail << '\n';
    return std::nullopt;
  }
  if (!notice.isEmpty()) streams.err << path << ": " << notice << '\n';
  return std::move(*rows);
}

// Writes the text to the standard output and makes sure it got there: a full disk or a closed
// pipe is a failure, with the system's reason.
int PrintOutput(const QString& text, CommandStreams& streams) {
  streams.out << text;
  // The stream buffers its text, so the status means something only after the flush; before it, a
  // short text would seem written even on a full disk.
  streams.out.flush();
  if (streams.out.status() == QTextStream::Ok) return kExitDone;
  // A text stream over a string has no device, hence the general wording for that case.
  const QIODevice* device = streams.out.device();
  streams.err << "cannot write the output: "
              << (device ? device->errorString() : QStringLiteral("write failed")) << '\n';
  return kExitFailed;
}

const QVector<Positionals> kLayersArgument = {
    {QStringLiteral("LAYERS"), QStringLiteral("Layer JSON (.json) or scheme workbook (.zorv).")}};

}  // namespace

// The three commands share one path: ParseFixed, then its status if it has answered, then Read,
// then the output. Here and in RunJsonCommand nothing goes to stdout until the whole list has been
// read, so a bad file leaves no partial result.
int RunScriptCommand(const QStringList& arguments, CommandStreams& streams) {
  const auto parsed = ParseFixed(
      arguments, streams,
      QStringLiteral("Prints one TxtToPic or PicToPic call line per layer of the layer list."),
      kLayersArgument);
  // An int here means that the help or a usage message is already printed. Without this return,
  // the std::get below would throw.
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const ParsedCommand& command = std::get<ParsedCommand>(parsed);
  const std::optional<QVector<LayerRow>> rows =
      Read(command.positionals[0], command.encoding, streams);
  if (!rows) return kExitFailed;
  return PrintOutput(CommandScriptText(*rows), streams);
}

int RunJsonCommand(const QStringList& arguments, CommandStreams& streams) {
  const auto parsed = ParseFixed(
      arguments, streams,
      QStringLiteral("Prints the layer list as one line of layer JSON (PicCfg)."), kLayersArgument);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const ParsedCommand& command = std::get<ParsedCommand>(parsed);
  const std::optional<QVector<LayerRow>> rows =
      Read(command.positionals[0], command.encoding, streams);
  if (!rows) return kExitFailed;
  return PrintOutput(LayerJsonText(*rows) + u'\n', streams);
}

// The encoding applies to IN alone, as the write is not given it. A bad ending on OUT counts as a
// usage error, while a failed read or write gives kExitFailed.
int RunConvertCommand(const QStringList& arguments, CommandStreams& streams) {
  const auto parsed = ParseFixed(
      arguments, streams,
      QStringLiteral("Converts a layer list between layer JSON and a scheme workbook; the file "
                     "names' endings (.json, .zorv) say which is which."),
      {{QStringLiteral("IN"), QStringLiteral("The layer list to read (.json or .zorv).")},
       {QStringLiteral("OUT"), QStringLiteral("The file to write (.json or .zorv).")}});
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const ParsedCommand& command = std::get<ParsedCommand>(parsed);
  const QStringList& paths = command.positionals;
  // Checked before IN is read, so a wrong name is refused without any file being touched.
  if (LayerFileKindOf(paths[1]) == LayerFileKind::kUnknown) {
    streams.err << paths[1] << ": the file name must end in .json or .zorv\n";
    return kExitUsage;
  }
  const std::optional<QVector<LayerRow>> rows = Read(paths[0], command.encoding, streams);
  if (!rows) return kExitFailed;
  if (const Result<void> written = WriteLayerFile(*rows, paths[1]); !written) {
    streams.err << paths[1] << ": " << written.Why().detail << '\n';
    return kExitFailed;
  }
  return kExitDone;
}
