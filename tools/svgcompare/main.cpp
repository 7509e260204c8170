// svgcompare: reads lines "reference.png candidate.png" on standard input
// and prints for each the share of pixels (0..1) that differ by more than
// the threshold in some channel, both composited on white; "missing" when
// the candidate cannot be read, "size" when the sizes differ. A third
// column names an image to write with the differing pixels in red.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <cstdio>

namespace {

QImage onWhite(const QImage& image) {
  QImage result(image.size(), QImage::Format_RGB32);
  result.fill(Qt::white);
  QPainter painter(&result);
  painter.drawImage(0, 0, image);
  return result;
}

QString compare(const QString& referencePath, const QString& candidatePath, int threshold,
                const QString& diffPath) {
  const QImage reference(referencePath), candidate(candidatePath);
  if (reference.isNull()) return QStringLiteral("no-reference");
  if (candidate.isNull()) return QStringLiteral("missing");
  if (reference.size() != candidate.size()) return QStringLiteral("size");
  const QImage a = onWhite(reference), b = onWhite(candidate);
  qint64 differing = 0;
  QImage diff = a.copy();
  for (int y = 0; y < a.height(); ++y) {
    const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (std::abs(qRed(la[x]) - qRed(lb[x])) > threshold || std::abs(qGreen(la[x]) - qGreen(lb[x])) > threshold ||
          std::abs(qBlue(la[x]) - qBlue(lb[x])) > threshold) {
        ++differing;
        diff.setPixel(x, y, qRgb(255, 0, 0));
      }
    }
  }
  if (!diffPath.isEmpty()) diff.save(diffPath);
  return QString::number(double(differing) / (double(a.width()) * a.height()), 'f', 6);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const int threshold = argc > 1 ? std::atoi(argv[1]) : 32;
  QTextStream in(stdin), out(stdout);
  QString line;
  while (in.readLineInto(&line)) {
    const QStringList parts = line.split(u'\t');
    if (parts.size() < 2) continue;
    out << compare(parts[0], parts[1], threshold, parts.value(2)) << '\n';
    out.flush();
  }
  return 0;
}
