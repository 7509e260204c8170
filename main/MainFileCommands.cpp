// File > Open and Reload, and the recent list after a failed load.
#include <QDir>
#include <utility>

#include "barcode/BarcodePaths.h"
#include "canvas/KestoCanvas.h"
#include "dialogs/Dlg_File.h"
#include "document/KestoDocument.h"
#include "document/MultiPagesDocument.h"
#include "main/AFrame.h"
#include "main/Main.h"
#include "params/Preferences.h"
#include "speechui/SMenu.h"
#include "util/StandardStreams.h"

namespace tavu {

void Main::openFile() {
  out().println(QStringLiteral("openFile()"));
  setSelectionMode();
  canDiscardChanges();
  const QString stored = Preferences::LastOpenFolder.getStrippedValue();
  // The stored folder wins over lastFolder, even if a library dialog has changed lastFolder since;
  // the samples folder serves only when both are empty.
  if (!stored.isEmpty())
    lastFolder = stored;
  else if (lastFolder.isEmpty())
    lastFolder = programHome + QStringLiteral("/samples/");
  Dlg_File dialog(lastFolder, frame);
  dialog.setFilters(SVG_FILTER);
  if (!dialog.showOpenDialog(frame)) return;
  lastFolder = dialog.getDirectory();
  Preferences::LastOpenFolder.setValue(lastFolder);
  loadFile(canonicalPath(QDir(dialog.getDirectory()).filePath(dialog.getFile())));
}

// The view of a document opened from a barcode record survives, and so
// does the page index in use; the empty new document is made again.
void Main::reload() {
  setSelectionMode();
  canDiscardChanges();
  // A document without a path is treated like the new file and made again at the preferred size.
  const QString filePath = svgDocument->getFilePath().value_or(NEW_FILE);
  if (filePath == NEW_FILE)
    return makeNewFile(Preferences::NewDocumentWidth.getFloatValue(), Preferences::NewDocumentHeight.getFloatValue());
  const QString path = canonicalPath(filePath);
  // These copies outlive the load and are written back after it, so the next reload finds the same
  // view whatever loading does to the members. The canvas gets the ports before loading starts,
  // and only if both are set.
  const std::optional<QRectF> viewPort = lastViewPort, printPort = lastPrintPort;
  if (viewPort && printPort) svgCanvas->setPrintTransformWhenReady(*viewPort, *printPort);
  if (multiPagesDocument)
    loadSVGFile(path);
  else
    loadFile(path);
  lastViewPort = viewPort;
  lastPrintPort = printPort;
}

void Main::takeBackRecentFile(const QString& entry) {
  removeRecentFile(entry);
  QStringList entries = Preferences::RecentFiles.getValues();
  const int limit = Preferences::RecentFilesLength.getIntValue();
  // The exchange empties recentPushedOut, so an entry is offered back only once. With a limit of
  // five and a full list, taking out the failed file leaves four, and one pushed-out entry returns
  // at the end; duplicates and entries beyond the limit are skipped.
  for (const QString& pushedOut : std::exchange(recentPushedOut, {}))
    if (!entries.contains(pushedOut) && entries.size() < limit) entries.append(pushedOut);
  Preferences::RecentFiles.setValue(entries);
  makeRecentFilesMenu(recentFilesMenu);
}

}  // namespace tavu
