/*
 * Reads a barcode by having the user touch its points one by one on a strip divided into
 * barcodeRange slots. A touch sets candidatePoint, and confirmCandidate moves it into barcode and
 * asks for the next point, or finishes after the last. pointcount tells how many entries of
 * barcode are confirmed, and both touch and paintEvent depend on it. getBarcode wraps the whole
 * run and returns the slots, or nothing if the reading did not finish.
 */
#include "dialogs/Dlg_ReadBarcode.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "speech/Speech.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// One prompt for each point, in order. The texts are the keys given to L::get, so changing the
// spelling here changes the lookup too.
const char* const PROMPTS[Dlg_ReadBarcode::MAX_COUNT] = {"Touch first barcode point.", "Touch second barcode point.",
                                                         "Touch third barcode point.", "Touch forth barcode point.",
                                                         "Touch fifth barcode point."};
const QColor CELL(255, 255, 255), OUTLINE(0, 0, 0), CANDIDATE(255, 0, 0), TEXT(255, 255, 0);

QString message(const QString& key) { return L::get(L::MESSAGE, key); }

}  // namespace

Dlg_ReadBarcode::Dlg_ReadBarcode(const QRectF& screenRect, int range, int count)
    : TouchDialog(L::get(L::TITLE, QStringLiteral("Read Barcode")), QColor(0, 127, 127)),
      barcode(size_t(std::max(count, 0))),
      screenRect(screenRect),
      barcodeRange(range),
      barcodeCount(count) {}

std::optional<std::vector<int>> Dlg_ReadBarcode::getBarcode(const QRectF& screenRect, int range, int count) {
  // Keeps confirmCandidate inside PROMPTS, and ensures at least one point to read.
  if (count < 1 || count > MAX_COUNT) {
    err().println("Dlg_ReadBarcode: no prompts for " + QString::number(count) + " points");
    return std::nullopt;
  }
  Dlg_ReadBarcode dialog(screenRect, range, count);
  if (!dialog.makeDialog()) return std::nullopt;
  std::vector<int> code = dialog.barcode;
  // The order of the touches does not matter: 7, 2, 5 gives {2, 5, 7}.
  std::sort(code.begin(), code.end());
  return code;
}

// The frame lies outside the screen.
bool Dlg_ReadBarcode::makeDialog() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen a size of 1024 by 768 is assumed. A screen of 1920 by 1080 gives a window of
  // 1960 by 1120 at (-20, -25), which reaches past all four edges.
  const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
  prompt(QString::fromLatin1(PROMPTS[0]));
  return run(QRect(-20, -25, size.width() + 40, size.height() + 40));
}

void Dlg_ReadBarcode::prompt(const QString& key) {
  currentText = message(key);
  update();
  Speech::sayAndDisplay(currentText);
}

void Dlg_ReadBarcode::touch(const QPoint& screenPoint) {
  // Only the horizontal position counts. For a strip at x = 100, 800 wide with 20 slots, a touch
  // at x = 340 gives 20 * 240 / 800 = slot 6.
  const int slot = int(std::trunc(barcodeRange * (screenPoint.x() - screenRect.x()) / screenRect.width()));
  if (slot < 0 || slot >= barcodeRange) return;
  // Searches only the confirmed entries. The rest are still 0 from construction and would make
  // slot 0 look taken.
  if (std::find(barcode.begin(), barcode.begin() + pointcount, slot) != barcode.begin() + pointcount) return;
  // Replaces a candidate not yet confirmed, so the user can correct a touch by touching again.
  candidatePoint = slot;
  update();
  Speech::sayAndDisplay(message(QStringLiteral("Press SPACE to confirm")));
}

void Dlg_ReadBarcode::confirmCandidate() {
  // -1 means that there is no candidate, so confirming twice does not store a point twice.
  if (candidatePoint < 0 || pointcount >= barcodeCount) return;
  barcode[size_t(pointcount++)] = candidatePoint;
  candidatePoint = -1;
  if (pointcount < barcodeCount) {
    // pointcount has already gone up, so after the first point this is the second prompt.
    prompt(QString::fromLatin1(PROMPTS[pointcount]));
    return;
  }
  prompt(QStringLiteral("Barcode reading finished."));
  finish(true);
}

QString Dlg_ReadBarcode::cancelText() const { return message(QStringLiteral("Barcode reading canceled.")); }

// Left edge of slot i; its right edge is slotEdge(i + 1). Neighbours share the same rounded value,
// so the cells meet without gaps even when the width does not divide evenly.
int Dlg_ReadBarcode::slotEdge(int i) const { return int(screenRect.x() + screenRect.width() * i / barcodeRange); }

void Dlg_ReadBarcode::paintDot(QPainter& painter, int slot, const QColor& colour) const {
  const int x0 = slotEdge(slot), w = slotEdge(slot + 1) - x0;
  // The dot takes half the slot's width or half the strip's height, whichever is less. A slot 40
  // wide and 60 high gets a dot of 20, drawn 10 in from the left.
  const int d = std::min(w / 2, int(screenRect.height() / 2));
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(x0 + (w - d) / 2.0, screenRect.y() + (screenRect.height() - d) / 2, d, d));
}

// Drawn in screen coordinates, where the strip lies on the sheet.
void Dlg_ReadBarcode::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // If the window's contents start at (-20, -25) on the screen, the origin moves by (20, 25), so
  // the same screenRect serves for painting and for touch.
  painter.translate(-mapToGlobal(QPoint(0, 0)));
  for (int i = 0; i < barcodeRange; ++i) {
    const QRect cell(slotEdge(i), int(screenRect.y()), slotEdge(i + 1) - slotEdge(i), int(screenRect.height()));
    painter.fillRect(cell, CELL);
    painter.setPen(OUTLINE);
    painter.drawRect(cell);
  }
  for (int i = 0; i < pointcount; ++i) paintDot(painter, barcode[size_t(i)], OUTLINE);
  if (candidatePoint >= 0) paintDot(painter, candidatePoint, CANDIDATE);
  // The texts are placed by the size of the window, so the shift to screen coordinates has to be
  // undone first.
  painter.resetTransform();
  QFont font(QStringLiteral("Courier"), 36, QFont::Bold);
  painter.setFont(font);
  const int x = (width() - painter.fontMetrics().horizontalAdvance(currentText)) / 2;
  painter.setPen(TEXT);
  painter.drawText(x, height() * 8 / 10, currentText);
  // The same text again in black, one pixel to the right and down, over the yellow one.
  painter.setPen(OUTLINE);
  painter.drawText(x + 1, height() * 8 / 10 + 1, currentText);
  painter.drawText(x, height() * 9 / 10, message(QStringLiteral("Press SPACE to confirm")));
}

}  // namespace tavu
