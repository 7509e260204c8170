#include "main/ChildrenViewerSelectionListener.h"

#include <QDomNode>
#include <QVariant>

#include "canvas/KestoCanvas.h"

namespace tavu {

void Main::ChildrenViewerSelectionListener::valueChanged(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDomNode>()) canvas.setSelectedElement(value.value<QDomNode>());
}

}  // namespace tavu
