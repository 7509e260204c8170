#pragma once

#include <QByteArray>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "util/PrintStream.h"

class QPlainTextEdit;
class QCloseEvent;

namespace tavu {

// The program's standard output and error: shown in the "TAVU Debug Output"
// frame and, while a log file is set, every complete line also appended to
// it. Safe to write from any thread; the window is updated on its own
// thread, in the order of writing.
class WindowOutputStream {
 public:
  // The debug frame: its close box only hides it.
  class MyFrame : public QWidget {
   public:
    explicit MyFrame(const QString& title);

   protected:
    void closeEvent(QCloseEvent* event) override;
  };

  // Texts printed whole reach the window at once and never the log file;
  // everything else passes through the line buffer.
  class MyPrintStream : public PrintStream {
   public:
    explicit MyPrintStream(WindowOutputStream& stream) : stream_(stream) {}
    void print(const QString& text) override;
    void println(const QString& text) override;
    void write(QByteArrayView bytes) override;
    void flush() override;

   private:
    WindowOutputStream& stream_;
  };

  // The window keeps the latest lines only; the log file keeps every one.
  static constexpr int MAX_SHOWN_LINES = 5000;

  explicit WindowOutputStream(bool visible);
  ~WindowOutputStream();
  WindowOutputStream(const WindowOutputStream&) = delete;
  WindowOutputStream& operator=(const WindowOutputStream&) = delete;

  void write(int byte);
  void write(QByteArrayView bytes);
  // Shows the partial line (not in the log file) and empties the buffer.
  void flush();
  void clear();
  void setVisible(bool visible);
  MyFrame* getFrame() const { return frame_; }
  QPlainTextEdit* textArea() const { return textArea_; }
  // Sets the log file's full path; an empty one stops logging.
  void setLogFileName(const QString& name);
  void shutdown();
  PrintStream* getPrintStream();

 private:
  void appendToWindow(const QString& text);
  void queueForWindow(const std::function<void()>& change);
  void showPending();

  QPointer<MyFrame> frame_;
  QPointer<QPlainTextEdit> textArea_;
  mutable QMutex mutex_;  // guards the four below
  QByteArray buffer_;
  QString logFileName_;
  QString pendingText_;
  bool clearPending_ = false, showScheduled_ = false;
  std::unique_ptr<MyPrintStream> printStream_;
};

}  // namespace tavu
