#include "app/layer_commands.h"

#include <QCommandLineParser>
#include <optional>
#include <variant>

#include "app/layer_file.h"
#include "exchange/command_script.h"
#include "exchange/layer_json.h"

namespace {

struct Positionals {
  QString name;
  QString description;
};

// Parses a command that takes exactly the given positional arguments and no options but --help.
// Returns the positionals, or the exit status when the command is already answered.
std::variant<QStringList, int> ParseFixed(const QStringList& arguments, CommandStreams& streams,
                                          const QString& description,
                                          const QVector<Positionals>& positionals) {
  QCommandLineParser parser;
  parser.setApplicationDescription(description);
  const QCommandLineOption help_option = parser.addHelpOption();
  const QString command = arguments.value(1);
  parser.addPositionalArgument(command, QStringLiteral("The command."), command);
  for (const Positionals& positional : positionals) {
    parser.addPositionalArgument(positional.name, positional.description);
  }
  if (!parser.parse(arguments)) {
    streams.err << parser.errorText() << "\n\n" << parser.helpText();
    return kExitUsage;
  }
  if (parser.isSet(help_option)) {
    streams.out << parser.helpText();
    return kExitDone;
  }
  QStringList values = parser.positionalArguments();
  values.removeFirst();  // the command's own name
  if (values.size() != positionals.size()) {
    streams.err << QStringLiteral("Expected %1 argument(s), got %2.")
                       .arg(positionals.size())
                       .arg(values.size())
                << "\n\n"
                << parser.helpText();
    return kExitUsage;
  }
  return values;
}

std::optional<QVector<LayerRow>> Read(const QString& path, CommandStreams& streams) {
  QString reason;
  std::optional<QVector<LayerRow>> rows = ReadLayerFile(path, &reason);
  if (!rows) streams.err << path << ": " << reason << '\n';
  return rows;
}

const QVector<Positionals> kLayersArgument = {
    {QStringLiteral("LAYERS"), QStringLiteral("Layer JSON (.json) or scheme workbook (.zorv).")}};

}  // namespace

int RunScriptCommand(const QStringList& arguments, CommandStreams& streams) {
  const auto parsed = ParseFixed(
      arguments, streams,
      QStringLiteral("Prints one TxtToPic or PicToPic call line per layer of the layer list."),
      kLayersArgument);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const std::optional<QVector<LayerRow>> rows = Read(std::get<QStringList>(parsed)[0], streams);
  if (!rows) return kExitFailed;
  streams.out << CommandScriptText(*rows);
  return kExitDone;
}

int RunJsonCommand(const QStringList& arguments, CommandStreams& streams) {
  const auto parsed = ParseFixed(
      arguments, streams,
      QStringLiteral("Prints the layer list as one line of layer JSON (PicCfg)."), kLayersArgument);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const std::optional<QVector<LayerRow>> rows = Read(std::get<QStringList>(parsed)[0], streams);
  if (!rows) return kExitFailed;
  streams.out << LayerJsonText(*rows) << '\n';
  return kExitDone;
}

int RunConvertCommand(const QStringList& arguments, CommandStreams& streams) {
  const auto parsed = ParseFixed(
      arguments, streams,
      QStringLiteral("Converts a layer list between layer JSON and a scheme workbook; the file "
                     "names' endings (.json, .zorv) say which is which."),
      {{QStringLiteral("IN"), QStringLiteral("The layer list to read (.json or .zorv).")},
       {QStringLiteral("OUT"), QStringLiteral("The file to write (.json or .zorv).")}});
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const QStringList& paths = std::get<QStringList>(parsed);
  if (LayerFileKindOf(paths[1]) == LayerFileKind::kUnknown) {
    streams.err << paths[1] << ": the file name must end in .json or .zorv\n";
    return kExitUsage;
  }
  const std::optional<QVector<LayerRow>> rows = Read(paths[0], streams);
  if (!rows) return kExitFailed;
  QString reason;
  if (!WriteLayerFile(*rows, paths[1], &reason)) {
    streams.err << paths[1] << ": " << reason << '\n';
    return kExitFailed;
  }
  return kExitDone;
}
