#include "dialogs/Dlg_About.h"

#include <QGuiApplication>
#include <QLabel>
#include <QEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "params/ParameterString.h"
#include "params/ParameterStringEditor.h"
#include "speechui/Guarded.h"
#include "speechui/SButton.h"
#include "util/L.h"
#include "util/WindowUtils.h"

namespace tavu {

namespace {

const QString VERSION = QStringLiteral("Version");
const QColor BACKGROUND(250, 247, 238);
const QColor BORDER(120, 110, 90);

void paintBackground(QWidget* panel) {
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, BACKGROUND);
  panel->setPalette(palette);
}

}  // namespace

Dlg_About::Dlg_About(QWidget* frame, const QString& version) : SDialog(frame), version(version) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  buildGUI();
  setLocationRelativeTo(frame);
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void Dlg_About::buildGUI() {
  auto* border = new QVBoxLayout(this);
  border->setContentsMargins(1, 1, 1, 1);
  auto* content = new QWidget;
  paintBackground(content);
  auto* layout = new QVBoxLayout(content);
  auto* picture = new QLabel;
  const QPixmap splash(QStringLiteral(":/") + KESTO_SPLASH);
  pictureShown = !splash.isNull();
  picture->setPixmap(splash);
  picture->setAlignment(Qt::AlignCenter);
  layout->addWidget(picture, 1);
  layout->addWidget(makeInfoPanel());
  border->addWidget(content);
  // Once in the dialog, so that it knows its default button.
  btnOK->setDefault(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, BORDER);
  setPalette(palette);
  adjustSize();
}

QWidget* Dlg_About::makeInfoPanel() {
  auto* panel = new QWidget;
  paintBackground(panel);
  ParameterString parameter(VERSION, VERSION, version);
  versionField = new ParameterStringEditor(parameter, VERSION);
  versionField->setReadOnly(true);
  auto* close = new SButton(QStringLiteral("Close"));
  connect(close, &QPushButton::clicked, this, [this] { guarded([this] { this->close(); }); });
  btnOK = close;
  WindowUtils::constrain(panel, new QLabel(L::get(L::LABEL, VERSION)), 0, 0, 1, 1, 3, 3, 3, 3);
  WindowUtils::constrain(panel, versionField, 1, 0, 1, 1, WindowUtils::HORIZONTAL, WindowUtils::CENTER, 1, 0, 3,
                         3, 3, 3);
  WindowUtils::constrain(panel, close, 2, 0, 1, 1, 3, 3, 3, 3);
  return panel;
}

void Dlg_About::edit() {
  if (!canShow()) {
    logUnshown(VERSION + u' ' + version);
    return;
  }
  exec();
}

void Dlg_About::close() { done(Rejected); }

// Wherever the press lands, the box and each of its parts.
bool Dlg_About::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return false;
  close();
  return true;
}

QPoint Dlg_About::locationRelativeTo(const QRect& frame, const QSize& dialog, const QSize& screen) {
  int x = frame.x() + (frame.width() - dialog.width()) / 2;
  int y = frame.y() + (frame.height() - dialog.height()) / 2;
  if (y + dialog.height() > screen.height()) {
    y = screen.height() - dialog.height();
    x = frame.x() < screen.width() / 2 ? frame.x() + frame.width() : frame.x() - dialog.width();
  }
  if (x + dialog.width() > screen.width()) x = screen.width() - dialog.width();
  return {std::max(x, 0), std::max(y, 0)};
}

void Dlg_About::setLocationRelativeTo(QWidget* frame) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize screenSize = screen ? screen->size() : size();
  const QRect frameBounds = frame ? frame->frameGeometry() : QRect(QPoint(), screenSize);
  move(locationRelativeTo(frameBounds, size(), screenSize));
}

}  // namespace tavu
