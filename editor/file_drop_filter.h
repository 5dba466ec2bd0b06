#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QWidget;

/// The got-file text of a drop: the local paths of the urls, one path alone, or each path
/// followed by CR LF when there are several. Empty when no url names a local file.
QString GotFileText(const QList<QUrl>& urls);

/// Makes a widget a drop area for files dragged from the shell (text/uri-list of local files).
/// Such drags are accepted and FilesDropped carries their got-file text; every other drag goes
/// to the widget as before. While disabled, file drags are refused.
class FileDropFilter : public QObject {
  Q_OBJECT

 public:
  /// Watches `area` (for an item view, pass its viewport) and is owned by it.
  explicit FileDropFilter(QWidget* area);

  void SetEnabled(bool enabled) { enabled_ = enabled; }

 signals:
  void FilesDropped(const QString& got_file_text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool enabled_ = true;
};
