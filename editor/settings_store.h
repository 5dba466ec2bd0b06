// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QHash>
#include <QSettings>
#include <QString>
#include <QVariant>

/// What the window remembers between runs: the main image's folder, the last list file, the
/// recent list files, the save folder and the window's size. The window passes the user's settings;
/// tests an in-memory store, so that no run of theirs reads or writes the user's.
class SettingsStore {
 public:
  static constexpr char kMainImageFolder[] = "main_image_folder";
  static constexpr char kListFile[] = "list_file";
  static constexpr char kSaveFolder[] = "save_folder";
  static constexpr char kWindowSize[] = "window_size";
  /// The recent list files, newest first, one a line.
  static constexpr char kRecentLists[] = "recent_lists";

  virtual ~SettingsStore() = default;
  /// The stored text; empty when none is stored.
  virtual QString Text(const char* key) const = 0;
  virtual void SetText(const char* key, const QString& value) = 0;
};

/// The user's settings: QSettings of organisation and application "imarok"
/// (~/.config/imarok/imarok.conf).
class UserSettingsStore : public SettingsStore {
 public:
  UserSettingsStore() : settings_(QStringLiteral("imarok"), QStringLiteral("imarok")) {}
  QString Text(const char* key) const override {
    return settings_.value(QLatin1String(key)).toString();
  }
  void SetText(const char* key, const QString& value) override {
    settings_.setValue(QLatin1String(key), value);
  }

 private:
  QSettings settings_;
};

/// Settings that live as long as the store.
class MemorySettingsStore : public SettingsStore {
 public:
  QString Text(const char* key) const override { return values_.value(QLatin1String(key)); }
  void SetText(const char* key, const QString& value) override {
    values_.insert(QLatin1String(key), value);
  }

 private:
  QHash<QString, QString> values_;
};
