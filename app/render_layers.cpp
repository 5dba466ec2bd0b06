// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/render_layers.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QThreadPool>

#include "app/picture_paths.h"
#include "document/build_pass_input.h"
#include "document/file_name_of_path.h"
#include "engine/image_metadata.h"
#include "engine/prepared_layers.h"
#include "engine/template_layers.h"
#include "engine/text_template.h"
#include "exchange/layer_file.h"
#include "exchange/list_digest.h"

namespace {

// Every layer that would silently draw nothing or draw its template's tokens, one line each. A
// batch should not stamp a thousand images without their logo.
QStringList LayerProblems(const PreparedLayers& layers, const QVector<PassLayer>& as_written,
                          const QString& layer_folder) {
  QStringList problems;
  for (int i = 0; i < layers.LayerCount(); ++i) {
    const PassLayer& layer = as_written[i];
    const QString where = QStringLiteral("layer %1: ").arg(i + 1);
    if (IsTemplateLayer(layer)) {
      const QString problem = TemplateProblem(layer.text.text);
      if (!problem.isEmpty()) problems << where + QStringLiteral("caption template: ") + problem;
    }
    switch (layers.State(i)) {
      case PreparedLayers::LayerState::kPictureUnreadable:
        if (QFileInfo(layer.picture_path).isFile()) {
          problems << where + QStringLiteral("cannot read the picture %1").arg(layer.picture_path);
        } else {
          problems << where +
                          QStringLiteral("picture not found: %1 (nor %2)")
                              .arg(layer.picture_path,
                                   QDir(layer_folder).filePath(FileNameOfPath(layer.picture_path)));
        }
        break;
      case PreparedLayers::LayerState::kFontMissing:
        problems << where + QStringLiteral("no installed font stands for the family \"%1\"")
                                .arg(layer.text.family);
        break;
      case PreparedLayers::LayerState::kReady:
      case PreparedLayers::LayerState::kNothingToDraw:
        break;
    }
  }
  return problems;
}

// What the first photo would otherwise wait for: Qt finds and loads its image format plugins
// on first use (a JPEG written and read back loads the one every photo needs), and the metadata
// library readies its XMP toolkit.
void PrepareLibraries() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage(1, 1, QImage::Format_RGB32).save(&buffer, "jpeg");
  QImage::fromData(bytes);
  PrepareMetadataLibrary();
}

}  // namespace

std::unique_ptr<PreparedLayers> LoadLayers(RenderOptions& options, CommandStreams& streams) {
  QString notice;
  const Result<QVector<LayerRow>> rows =
      ReadLayerFile(options.layers_path, options.layers_encoding, &notice);
  if (!rows) {
    streams.err << options.layers_path << ": " << rows.Why().detail << '\n';
    return nullptr;
  }
  if (!notice.isEmpty()) streams.err << options.layers_path << ": " << notice << '\n';
  options.encoding.metadata.stamp = {ImarokTool(), ListDigest(*rows)};
  PassInput input = BuildPassInput(QString(), *rows, PreviewMode::kListOnly);
  if (!options.fit) {
    // Pixels: layers keep their pixel values on every image; anchored layers keep their layout.
    for (PassLayer& layer : input.layers) layer.design = QSize();
  }
  const QVector<PassLayer> as_written = input.layers;
  const QString layer_folder = QFileInfo(options.layers_path).absolutePath();
  LocatePictures(input.layers, layer_folder);
  // Libraries ready themselves on a second core while fonts and pictures are prepared on this one.
  QThreadPool library_loader;
  library_loader.start(PrepareLibraries);
  QThreadPool picture_preparers;
  PrepareOptions prepare;
  prepare.pool = &picture_preparers;
  // Always seeded: a photo rendered again gets the same bytes (a resumed or retried batch).
  prepare.random_seed = options.seed.value_or(kDefaultRenderSeed);
  auto layers = std::make_unique<PreparedLayers>(input.layers, prepare);
  library_loader.waitForDone();
  const QStringList problems = LayerProblems(*layers, as_written, layer_folder);
  if (problems.isEmpty()) return layers;
  for (const QString& problem : problems) streams.err << problem << '\n';
  streams.err << "Nothing rendered.\n";
  return nullptr;
}
