#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <mutex>

#include "params/Parameter.h"

namespace tavu {

// The base of every kind of parameter: name, label key and modified flag.
// The value fields of a kind are guarded by the mutex, since the print
// worker reads settings while the event thread may change them.
class ParameterBasic : public Parameter {
 public:
  QString getName() const override { return name; }
  // The label from the catalogue's "UI_DESCRIPTION", by the label key or,
  // without one, by the name.
  QString getDescription() const override;
  QString getStrippedValue() const override { return stripQuotas(getValue()); }
  QString getStoredValue() const override { return getValue(); }
  void setStoredValue(const QString& text) override { setValue(text); }

  void setModified() override { modified = true; }
  bool isModified() const override { return modified; }
  void clearModified() override { modified = false; }

  ParameterField* getEditor() override { return existingEditor(); }
  ParameterField* createEditor() override;

  // Deletes every editor still alive. It runs on its own while the
  // application object ends (widgets cannot outlive it, parameters do).
  static void deleteEditors();

  // The label key, or the name without one: what the editors look up.
  QString getDescriptionKey() const { return desc.isNull() ? name : desc; }

  // The text without all its leading and trailing double quotes.
  static QString stripQuotas(const QString& text);

 protected:
  // A null desc means none.
  ParameterBasic(const QString& name, const QString& desc, bool modified);
  ~ParameterBasic() override;

  // The kind's new editor, or none for a kind without one.
  virtual ParameterField* makeEditor() = 0;
  ParameterField* existingEditor() const { return editorWidget ? editor : nullptr; }

  // Shows getValue() in the editor, when there is one. Call it without
  // holding the mutex.
  void updateEditor();

  // The text between double quotes, as it is.
  static QString quoted(const QString& text);
  // The text between double quotes with backslash, double quote and the
  // control characters escaped as the settings file's reader undoes it.
  static QString quotedForFile(const QString& text);

  mutable std::mutex mutex;

 private:
  const QString name;
  const QString desc;
  std::atomic<bool> modified;
  // The editor and its widget, which tells when a parent deleted it.
  ParameterField* editor = nullptr;
  QPointer<QWidget> editorWidget;
};

}  // namespace tavu
