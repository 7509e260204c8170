#include "canvas/TraceText.h"

#include "svg/GraphicsNode.h"

#include <QLocale>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tavu {

QString traceText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

QString traceText(const QPointF& point) {
  return u'(' + traceText(point.x()) + QStringLiteral(", ") + traceText(point.y()) + u')';
}

QString traceText(const QRectF& rect) {
  return QStringLiteral("[x=%1,y=%2,w=%3,h=%4]")
      .arg(traceText(rect.x()), traceText(rect.y()), traceText(rect.width()), traceText(rect.height()));
}

QString traceText(const std::optional<QRectF>& rect) {
  return rect ? traceText(*rect) : QStringLiteral("none");
}

QString traceText(const QTransform& t) {
  return QStringLiteral("[[%1, %2, %3], [%4, %5, %6]]")
      .arg(traceText(t.m11()), traceText(t.m21()), traceText(t.dx()), traceText(t.m12()), traceText(t.m22()),
           traceText(t.dy()));
}

QString traceText(const svg::GraphicsNode* node) {
  if (!node) return QStringLiteral("none");
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status), &std::free);
  QString kind = QString::fromLatin1(status == 0 ? demangled.get() : typeid(*node).name());
  kind = kind.mid(kind.lastIndexOf(u':') + 1);
  return kind + QStringLiteral("@0x") + QString::number(reinterpret_cast<quintptr>(node), 16);
}

QString traceText(const DomNode& node) {
  if (node.isNull()) return QStringLiteral("none");
  if (!node.isElement()) return node.nodeName();
  const DomElement element = node.toElement();
  QString text = u'<' + element.tagName();
  if (element.hasAttribute(QStringLiteral("id")))
    text += QStringLiteral(" id=\"") + element.attribute(QStringLiteral("id")) + u'"';
  return text + u'>';
}

}  // namespace tavu
