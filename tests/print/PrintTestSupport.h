#pragma once

#include <QImage>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "print/PrintDialog.h"
#include "svg/BridgeContext.h"
#include "svg/GraphicsNode.h"
#include "svg/RootGraphicsNode.h"

namespace tavu {
class Parameter;
}

namespace tavu::test {

// Stands in for the user who picks "print to file": the job prints to a
// PDF file, or the user cancels.
class PdfFileDialog : public PrintDialog {
 public:
  explicit PdfFileDialog(QString path, bool accept = true) : path_(std::move(path)), accept_(accept) {}
  bool show(QPrinter& printer) override {
    ++shown;
    printer.setOutputFileName(path_);
    return accept_;
  }
  std::atomic<int> shown{0};

 private:
  QString path_;
  bool accept_;
};

// A leaf that records where and how it was painted, and may fail there.
class ProbeNode : public svg::GraphicsNode {
 public:
  explicit ProbeNode(std::function<void()> onPaint = {}) : onPaint_(std::move(onPaint)) {}
  std::optional<QRectF> bounds() const override { return QRectF(0, 0, 10, 10); }
  bool contains(const QPointF&) const override { return false; }
  bool intersects(const QRectF&) const override { return false; }

 protected:
  void paintContent(QPainter&) const override {
    if (onPaint_) onPaint_();
  }

 private:
  std::function<void()> onPaint_;
};

// A drawing built from SVG text, with its links.
struct Drawing {
  std::shared_ptr<svg::BridgeContext> context;
  std::shared_ptr<svg::RootGraphicsNode> root;
  // The node of the element with the id; fails the test when none.
  svg::GraphicsNode* node(const QString& id) const;
};
// Built with the given text painter (the default one when none).
Drawing buildDrawing(const QByteArray& svg, std::shared_ptr<const svg::TextPainter> painter = nullptr);

// Restores the settings that printing reads at the end of a test.
class SettingsGuard {
 public:
  SettingsGuard();
  ~SettingsGuard();

 private:
  std::vector<std::function<void()>> restore_;
};

// Loads libzlt_braille and makes the default font the current one.
void loadDefaultBrailleFont();

// The pages of a PDF file at 20 dots to the inch, one pixel per embosser dot,
// without antialiasing.
std::vector<QImage> rasterise(const QString& pdf);
// "Page size: ..." and "Pages: ..." as pdfinfo reports them.
QString pdfInfo(const QString& pdf, const QString& field);

// A page as the embosser sees it, one character per dot: '.' nothing, '#'
// black, '+' gray.
class DotMap {
 public:
  static constexpr double DOT = 3.6;

  DotMap(int width, int height);
  static DotMap of(const QImage& page);

  // Paints a rectangle given in points; its corners lie on the grid.
  void fill(double x, double y, double width, double height, char shade);
  void set(int column, int row, char shade);
  char at(int column, int row) const;
  // Every dot of a rectangle of dots cleared, for comparing the rest.
  void clear(const QRect& dots);
  // Braille of the six-dot Braille ASCII table, each cell 5 dots wide and
  // 8 high on its side: it runs upward from the baseline (x, y), in points,
  // cell row r r dots right of x and cell column k k + 1 dots above it.
  void braille(double x, double y, const QString& text);

  int width() const { return width_; }
  int height() const { return height_; }
  bool operator==(const DotMap& other) const = default;

 private:
  int width_, height_;
  std::vector<char> dots_;
};

// The rows where two maps differ, each shown as expected and as printed.
QString differences(const DotMap& expected, const DotMap& printed);

}  // namespace tavu::test
