#include "main/ChildrenViewerSelectionListener.h"

#include "svg/Dom.h"
#include <QVariant>

#include "canvas/KestoCanvas.h"

namespace tavu {

void Main::ChildrenViewerSelectionListener::valueChanged(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<DomNode>()) canvas.setSelectedElement(value.value<DomNode>());
}

}  // namespace tavu
