#pragma once

#include "svg/Dom.h"
#include <QString>
#include <memory>
#include <optional>

namespace tavu {

class KestoCanvas;

// The program's handle on the open drawing: the document the canvas
// loaded, its file path, whether it was modified, its title, and the
// selection of elements by a rectangle on the screen. One for the whole
// run; each load replaces the document inside it. GUI thread only.
class KestoDocument {
 public:
  explicit KestoDocument(KestoCanvas& canvas);

  void setDocument(std::shared_ptr<DomDocument> document);
  void setFilePath(const std::optional<QString>& path) { filePath = path; }
  const std::optional<QString>& getFilePath() const { return filePath; }
  void setModified(bool flag) { isModified = flag; }
  bool getModified() const { return isModified; }
  // The document element; null without a document.
  DomElement getRoot() const;
  // The value of the root's first SVG title child; none without a title,
  // empty without a document.
  std::optional<QString> getDocumentTitle() const;
  // The canvas's selection becomes the elements with the tag (or "*" for
  // all) whose outlines overlap the rectangle in canvas pixels with
  // positive area, in document order; a size of 0 counts as 1 pixel.
  void selectElements(int x, int y, int width, int height, const QString& tag);

  QString toString() const;

 private:
  KestoCanvas& svgCanvas;
  std::shared_ptr<DomDocument> document;
  std::optional<QString> filePath;
  bool isModified = false;
};

}  // namespace tavu
