#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "dialogs/SDialog.h"

class QPushButton;

namespace tavu {

class ParameterStringEditor;

// The about box: a window without a frame holding the program's picture,
// its version in a speaking field and a Close button. Escape, Close and
// any mouse press inside it close it.
class Dlg_About : public SDialog {
 public:
  static inline const QString KESTO_SPLASH = QStringLiteral("images/TavuViewer_splash.png");

  Dlg_About(QWidget* frame, const QString& version);

  // Shows the box modally until it closes.
  void edit();
  void close();
  // Where the box goes beside a frame: centred on it, moved up to the
  // screen's bottom edge and beside the frame when it would reach below.
  static QPoint locationRelativeTo(const QRect& frame, const QSize& dialog, const QSize& screen);
  QPushButton* getCloseButton() const { return btnOK; }
  ParameterStringEditor* getVersionField() const { return versionField; }
  bool hasPicture() const { return pictureShown; }

 protected:
  void reject() override { close(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildGUI();
  QWidget* makeInfoPanel();
  void setLocationRelativeTo(QWidget* frame);

  QString version;
  QPushButton* btnOK = nullptr;
  ParameterStringEditor* versionField = nullptr;
  bool pictureShown = false;
};

}  // namespace tavu
