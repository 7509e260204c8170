#include "print/APrint.h"

#include <QPainter>
#include <optional>

#include "params/Preferences.h"
#include "print/KestoTextPainter.h"
#include "svg/GraphicsNode.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

QString rectText(const QRectF& r) {
  return "[x=" + QString::number(r.x()) + ",y=" + QString::number(r.y()) + ",w=" + QString::number(r.width()) +
         ",h=" + QString::number(r.height()) + "]";
}

QString transformText(const QTransform& t) {
  auto n = [](double v) { return QString::number(v); };
  return "[[" + n(t.m11()) + ", " + n(t.m21()) + ", " + n(t.dx()) + "], [" + n(t.m12()) + ", " + n(t.m22()) + ", " +
         n(t.dy()) + "]]";
}

// Text as patterns while the first page's drawing paints, and never after.
class PatternTextWhile {
 public:
  explicit PatternTextWhile(bool pattern) { KestoTextPainter::setPrintTextAsPattern(pattern); }
  ~PatternTextWhile() { KestoTextPainter::setPrintTextAsPattern(false); }
  PatternTextWhile(const PatternTextWhile&) = delete;
  PatternTextWhile& operator=(const PatternTextWhile&) = delete;
};

}  // namespace

APrint::APrint(std::shared_ptr<PrintDialog> dialog) : GridPrintable(std::move(dialog)) {}

void APrint::setData(std::shared_ptr<const svg::GraphicsNode> root, const QRectF& viewPort, const QRectF& printPort,
                     const std::vector<int>& code, int codeRange, int index, const QString& label, bool printFrame) {
  out().println(QStringLiteral("APrinter.setData()"));
  out().println("viewPort: " + rectText(viewPort) + " printPort:" + rectText(printPort) +
                " index: " + QString::number(index));
  for (const int slot : code) out().println("barcode: " + QString::number(slot));
  std::lock_guard lock(dataMutex_);
  data_ = PageData{std::move(root), viewPort, printPort, code, codeRange, QString::number(index) + "   " + label,
                   printFrame};
}

APrint::PageData APrint::page() const {
  std::lock_guard lock(dataMutex_);
  return data_;
}

void APrint::print() { runPrintJob(); }

int APrint::print(QPainter& graphics, const QPageLayout&, int pageIndex) {
  out().println("APrint.print(" + QString::number(pageIndex) + ")");
  const PageData page = this->page();
  const int pages = Preferences::TwoInOneMode.getBoolValue() ? 2 : 1;
  if (pageIndex >= pages || !page.root) return NO_SUCH_PAGE;
  paintDrawing(graphics, page, pageIndex);
  if (page.printFrame && pageIndex == 0) {
    out().println(QStringLiteral("   printing frame"));
    paintMarks(graphics, page);
    out().println(QStringLiteral("   end printing frame"));
  }
  out().println(QStringLiteral("APrint.print() return"));
  return PAGE_EXISTS;
}

// The view port stretched onto the print port, clipped to it; painting the
// root applies the root's own transform, which the page transform cancels.
// The transform and clip are kept and set back by hand: a drawing that
// fails half-way leaves its own saved painter states behind.
void APrint::paintDrawing(QPainter& graphics, const PageData& page, int pageIndex) const {
  const svg::GraphicsNode& root = *page.root;
  const QTransform inverse = root.inverseTransform().value_or(QTransform());
  out().println("Transform: " + transformText(root.transformOrIdentity()));
  out().println("InverseTransform: " + transformText(inverse));
  setPrintHints(graphics);
  const QTransform origTransform = graphics.transform();
  const std::optional<QPainterPath> origClip =
      graphics.hasClipping() ? std::optional(graphics.clipPath()) : std::nullopt;
  out().println("origTransform: " + transformText(origTransform));
  const QRectF& view = page.viewPort;
  const double X = page.printPort.x() * PIXPERINCH, Y = page.printPort.y() * PIXPERINCH;
  const double W = page.printPort.width() * PIXPERINCH, H = page.printPort.height() * PIXPERINCH;
  out().println("vieport: " + rectText(view));
  out().println("printport: [" + QString::number(W) + "x" + QString::number(H) + "], trans:  " + QString::number(X) +
                " ," + QString::number(Y));
  graphics.setClipRect(QRectF(X, Y, W, H), Qt::IntersectClip);
  if (view.width() > 0 && view.height() > 0) {
    graphics.translate(X, Y);
    graphics.scale(W / view.width(), H / view.height());
    graphics.translate(-view.x(), -view.y());
    graphics.setTransform(inverse, true);
    const PatternTextWhile pattern(pageIndex == 0 && Preferences::PrinterTextAsPattern.getBoolValue());
    out().println(QStringLiteral("   before root.paint()"));
    try {
      root.paint(graphics);
      out().println(QStringLiteral("   after root.paint()"));
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      out().println(describeException(e));
    }
  } else {
    out().println("   the view port " + rectText(view) + " is empty: no drawing");
  }
  graphics.setTransform(origTransform);
  if (origClip) graphics.setClipPath(*origClip);
  else graphics.setClipping(false);
}

void APrint::paintMarks(QPainter& graphics, const PageData& page) const {
  constexpr double dot = LORIK_PIXEL_SIZE;
  const double bx = points(Preferences::BarcodeX), by = points(Preferences::BarcodeY);
  const double bw = points(Preferences::BarcodeWidth), bh = points(Preferences::BarcodeHeight);
  const int n = page.barcodeRange;
  const double c = roundForPrint(by + bh / 2);
  out().println(QStringLiteral("   printing barcode"));
  // Dots and ticks have their top-left corners on the grid: a tick reaches
  // three dots above the strip's middle line and four below, and slot v's
  // dot lies half-way between ticks v and v + 1.
  if (n > 0) {
    for (const int v : page.barcode) fill(graphics, roundForPrint(bx + (v + 0.5) * bw / n), c, dot, dot, BLACK);
    for (int i = 0; i <= n; ++i) fill(graphics, roundForPrint(bx + bw * i / n), c - 10.8, dot, 25.2, GRAY);
  }
  const double sx = roundForPrint(bx), sy = roundForPrint(by), sw = roundForPrint(bw), sh = roundForPrint(bh);
  fill(graphics, sx, sy, sw, dot, GRAY);
  fill(graphics, sx, sy + sh, sw, dot, GRAY);
  fill(graphics, sx, sy, dot, sh, GRAY);
  fill(graphics, sx + sw, sy, dot, sh, GRAY);

  const double L = page.printPort.x() * PIXPERINCH, T = page.printPort.y() * PIXPERINCH;
  const double R = L + page.printPort.width() * PIXPERINCH, B = T + page.printPort.height() * PIXPERINCH;
  const double inch = PIXPERINCH;
  fill(graphics, roundForPrint(L), roundForPrint(T), inch, dot, BLACK);
  fill(graphics, roundForPrint(L), roundForPrint(T), dot, inch, BLACK);
  fill(graphics, roundForPrint(R - inch), roundForPrint(B), inch, dot, BLACK);
  // A dot longer, so that it also covers the corner where the bars meet.
  fill(graphics, roundForPrint(R), roundForPrint(B - inch), dot, inch + dot, BLACK);

  graphics.setBrush(BLACK);
  renderQZText(graphics, Preferences::getCurrentQZFont().get(), L - 39.6, B - 10.8, page.title);
}

void APrint::traceJob(JobStage stage, const QString& job, const QString& format) const {
  switch (stage) {
    case JobStage::SetUp: {
      const auto root = page().root;
      out().println("printerJob: " + job);
      out().println("pageFormat: " + format);
      out().println("root: " + (root ? "GraphicsNode@" + QString::number(quintptr(root.get()), 16) : "none"));
      break;
    }
    case JobStage::Validated: out().println("printerJob.validatePage() " + format); break;
    case JobStage::Printing: out().println("print(): printing " + format + " on " + job); break;
    case JobStage::Started: out().println(QStringLiteral("print(): printerJob.print() ")); break;
    case JobStage::Ended: out().println(QStringLiteral("print(): end of print() ")); break;
  }
}

}  // namespace tavu
