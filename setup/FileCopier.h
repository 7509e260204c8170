#pragma once

#include <sys/stat.h>

#include <QString>

namespace tavu::setup {

class SetupLog;

// Copies a folder tree into another, file by file: each file keeps its
// permission bits plus owner write (never set-user or set-group id) and is
// written to a temporary in its destination folder and renamed over the
// old copy, so neither a running program nor an interrupted copy ever sees
// half a file. Symbolic links are copied as links and never followed, in
// the source or in the destination.
class FileCopier {
 public:
  explicit FileCopier(SetupLog& log);

  // Copies everything below source into destination; true when every file
  // of source itself (subfolders aside) was copied. Failures are logged and
  // counted.
  bool copyFiles(const QString& source, const QString& destination);
  // Entries that could not be copied so far.
  int failures() const { return failures_; }

 private:
  bool makeDestinationFolder(const QString& destination, mode_t mode);
  bool copyEntry(const QString& source, const QString& destination, const struct stat& info);
  bool myCopyFile(const QString& source, const QString& destination);
  bool copyLink(const QString& source, const QString& destination);
  void reportFailure(const QString& source, const QString& destination, int error);

  SetupLog& log_;
  int failures_ = 0;
};

}  // namespace tavu::setup
