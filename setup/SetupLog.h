#pragma once

#include <QString>

namespace tavu::setup {

// The installer's log in the state folder: started afresh by each
// installation, each write appended on its own (a write that cannot be made
// is lost).
class SetupLog {
 public:
  static constexpr const char* FILE_NAME = "NorvaneTAVUSetup.log";

  SetupLog();
  explicit SetupLog(const QString& path);

  const QString& path() const { return path_; }
  // Deletes the log of an earlier installation.
  void restart();
  // Appends text as it stands (the lines carry their own line ends).
  void write(const QString& text);
  // Appends message, the system's text for the error number and the number.
  void writeFailure(const QString& message, int error);
  // Logs and answers whether something (file, folder or link) is at path.
  bool exists(const QString& path);

 private:
  QString path_;
};

}  // namespace tavu::setup
