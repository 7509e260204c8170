#include "util/WindowOutputStream.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/LogFile.h"
#include "util/StandardStreams.h"
#include "util/WindowUtils.h"

namespace tavu {

WindowOutputStream::MyFrame::MyFrame(const QString& title) {
  setWindowTitle(title);
  // A hidden debug window must never end the program.
  setAttribute(Qt::WA_QuitOnClose, false);
}

void WindowOutputStream::MyFrame::closeEvent(QCloseEvent* event) {
  hide();
  event->accept();
}

void WindowOutputStream::MyPrintStream::print(const QString& text) { stream_.appendToWindow(text); }

void WindowOutputStream::MyPrintStream::println(const QString& text) { stream_.appendToWindow(text + u'\n'); }

void WindowOutputStream::MyPrintStream::write(QByteArrayView bytes) { stream_.write(bytes); }

void WindowOutputStream::MyPrintStream::flush() { stream_.flush(); }

WindowOutputStream::WindowOutputStream(bool visible) {
  frame_ = new MyFrame(QStringLiteral("TAVU Debug Output"));
  frame_->setAutoFillBackground(true);
  QPalette palette = frame_->palette();
  palette.setColor(QPalette::Window, Qt::lightGray);
  frame_->setPalette(palette);
  QFont font(QStringLiteral("Courier"), 12);
  font.setStyleHint(QFont::Monospace);
  frame_->setFont(font);

  textArea_ = new QPlainTextEdit;
  textArea_->setReadOnly(true);
  textArea_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // One block more: the empty block after the last line end.
  textArea_->setMaximumBlockCount(MAX_SHOWN_LINES + 1);
  const QFontMetrics metrics(font);
  textArea_->setMinimumSize(metrics.horizontalAdvance(u'M') * 80, metrics.lineSpacing() * 24);
  auto* clearButton = new QPushButton(QStringLiteral("Clear"));
  QObject::connect(clearButton, &QPushButton::clicked, textArea_, [this] { clear(); });

  WindowUtils::constrain(frame_, textArea_, 0, 0, 1, 1, WindowUtils::BOTH, WindowUtils::CENTER, 1.0, 1.0);
  WindowUtils::constrain(frame_, clearButton, 0, 1, 1, 1, WindowUtils::NONE, WindowUtils::CENTER, 0.0, 0.0, 2, 2,
                         2, 2);
  frame_->adjustSize();
  if (visible) frame_->show();
}

WindowOutputStream::~WindowOutputStream() {
  if (printStream_) {
    const bool ownsOut = &out() == printStream_.get();
    const bool ownsErr = &err() == printStream_.get();
    if (ownsOut || ownsErr) redirectStandardStreams(ownsOut ? nullptr : &out(), ownsErr ? nullptr : &err());
  }
  delete frame_;
}

void WindowOutputStream::write(int byte) {
  const char character = static_cast<char>(byte & 0xff);
  write(QByteArrayView(&character, 1));
}

void WindowOutputStream::write(QByteArrayView bytes) {
  // Complete lines leave the buffer under the lock and are shown and logged
  // outside it, so lines of different threads stay whole.
  QList<QByteArray> lines;
  QString logFile;
  {
    QMutexLocker lock(&mutex_);
    buffer_.append(bytes);
    qsizetype lineFeed;
    while ((lineFeed = buffer_.indexOf('\n')) >= 0) {
      lines.append(buffer_.left(lineFeed + 1));
      buffer_.remove(0, lineFeed + 1);
    }
    logFile = logFileName_;
  }
  for (const QByteArray& line : lines) {
    const QString text = QString::fromUtf8(line);
    QString shown = text;
    if (shown.endsWith(QStringLiteral("\r\n"))) shown.remove(shown.size() - 2, 1);
    appendToWindow(shown);
    // A failed log write loses that line only; the window still has it.
    if (!logFile.isEmpty()) platform::appendToFile(logFile.toStdString(), text.toUtf8().toStdString());
  }
}

void WindowOutputStream::flush() {
  QByteArray partial;
  {
    QMutexLocker lock(&mutex_);
    partial.swap(buffer_);
  }
  if (!partial.isEmpty()) appendToWindow(QString::fromUtf8(partial));
}

void WindowOutputStream::appendToWindow(const QString& text) {
  queueForWindow([&] { pendingText_ += text; });
}

void WindowOutputStream::clear() {
  queueForWindow([&] {
    pendingText_.clear();
    clearPending_ = true;
  });
}

// Texts of every thread wait in one queue and reach the window in one
// insertion per turn of its event loop: a trace line printed on the window's
// own thread neither overtakes earlier lines of other threads nor pays for a
// layout of its own.
void WindowOutputStream::queueForWindow(const std::function<void()>& change) {
  QPlainTextEdit* area = textArea_;
  if (!area) return;
  bool scheduled;
  {
    QMutexLocker lock(&mutex_);
    change();
    scheduled = showScheduled_;
    showScheduled_ = true;
  }
  if (!scheduled) QMetaObject::invokeMethod(area, [this] { showPending(); }, Qt::QueuedConnection);
}

void WindowOutputStream::showPending() {
  QString text;
  bool clearFirst;
  {
    QMutexLocker lock(&mutex_);
    text.swap(pendingText_);
    clearFirst = clearPending_;
    clearPending_ = showScheduled_ = false;
  }
  QPlainTextEdit* area = textArea_;
  if (!area) return;
  if (clearFirst) area->clear();
  if (text.isEmpty()) return;
  area->moveCursor(QTextCursor::End);
  area->insertPlainText(text);
}

void WindowOutputStream::setVisible(bool visible) {
  if (MyFrame* frame = frame_) QMetaObject::invokeMethod(frame, [frame, visible] { frame->setVisible(visible); });
}

void WindowOutputStream::setLogFileName(const QString& name) {
  QMutexLocker lock(&mutex_);
  logFileName_ = name;
}

void WindowOutputStream::shutdown() {
  if (frame_) {
    frame_->hide();
    frame_->deleteLater();
  }
}

PrintStream* WindowOutputStream::getPrintStream() {
  if (!printStream_) printStream_ = std::make_unique<MyPrintStream>(*this);
  return printStream_.get();
}

}  // namespace tavu
