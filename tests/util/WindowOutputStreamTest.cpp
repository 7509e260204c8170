#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>
#include <vector>

#include "tests/support/TestFiles.h"
#include "util/StandardStreams.h"
#include "util/WindowOutputStream.h"

namespace tavu {
namespace {

class WindowOutputStreamTest : public testing::Test {
 protected:
  QString shown() {
    QApplication::processEvents();
    return stream.textArea()->toPlainText();
  }
  QByteArray logged() const { return test::readAll(logFile); }

  QTemporaryDir folder;
  QString logFile = folder.filePath("debug.log");
  WindowOutputStream stream{false};
};

TEST_F(WindowOutputStreamTest, BuildsTheDebugFrame) {
  EXPECT_EQ(stream.getFrame()->windowTitle(), "TAVU Debug Output");
  const auto buttons = stream.getFrame()->findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons.front()->text(), "Clear");
  EXPECT_FALSE(stream.getFrame()->isVisible());
  EXPECT_EQ(stream.getPrintStream(), stream.getPrintStream());
}

TEST_F(WindowOutputStreamTest, TextsPrintedWholeReachOnlyTheWindow) {
  stream.setLogFileName(logFile);
  PrintStream* print = stream.getPrintStream();
  print->println("a text line");
  print->print("partial ");
  print->write("42\n");
  EXPECT_EQ(shown(), "a text line\npartial 42\n");
  EXPECT_EQ(logged(), "42\n");
}

TEST_F(WindowOutputStreamTest, PartialLineWaitsForItsEndOrAFlush) {
  stream.setLogFileName(logFile);
  stream.write("waiting");
  EXPECT_EQ(shown(), "");
  stream.flush();
  EXPECT_EQ(shown(), "waiting");
  EXPECT_EQ(logged(), "");
}

TEST_F(WindowOutputStreamTest, WholeLinesAreDecodedAsUtf8InWindowAndLog) {
  stream.setLogFileName(logFile);
  const QByteArray text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n";
  for (char byte : text) stream.write(static_cast<unsigned char>(byte));
  EXPECT_EQ(shown(), QString::fromUtf8("Gr\u00fc\u00dfe \u20ac\n"));
  EXPECT_EQ(logged(), text);
}

TEST_F(WindowOutputStreamTest, ClearEmptiesTheWindowButNotTheLog) {
  stream.setLogFileName(logFile);
  stream.write("kept in the log\n");
  ASSERT_EQ(shown(), "kept in the log\n");
  stream.getFrame()->findChild<QPushButton*>()->click();
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(logged(), "kept in the log\n");
}

TEST_F(WindowOutputStreamTest, WindowKeepsTheLatestLinesAndTheLogKeepsEveryLine) {
  stream.setLogFileName(logFile);
  constexpr int written = WindowOutputStream::MAX_SHOWN_LINES + 100;
  for (int i = 0; i < written; ++i) stream.write("line " + QByteArray::number(i) + "\n");
  const QStringList lines = shown().split(u'\n');
  ASSERT_EQ(lines.size(), WindowOutputStream::MAX_SHOWN_LINES + 1);
  EXPECT_EQ(lines.front(), "line 100");
  EXPECT_EQ(lines.at(lines.size() - 2), "line " + QString::number(written - 1));
  EXPECT_EQ(logged().count('\n'), written);
  EXPECT_TRUE(logged().startsWith("line 0\nline 1\n"));
}

TEST_F(WindowOutputStreamTest, WithoutALogFileNothingIsWritten) {
  stream.write("only shown\n");
  EXPECT_EQ(shown(), "only shown\n");
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(WindowOutputStreamTest, CloseBoxOnlyHidesAndOutputGoesOn) {
  stream.setVisible(true);
  QApplication::processEvents();
  ASSERT_TRUE(stream.getFrame()->isVisible());
  stream.getFrame()->close();
  EXPECT_FALSE(stream.getFrame()->isVisible());
  stream.write("while hidden\n");
  stream.setVisible(true);
  EXPECT_EQ(shown(), "while hidden\n");
  EXPECT_TRUE(stream.getFrame()->isVisible());
}

TEST_F(WindowOutputStreamTest, LinesOfManyThreadsStayWhole) {
  stream.setLogFileName(logFile);
  std::vector<QThread*> threads;
  for (int t = 0; t < 4; ++t) {
    threads.push_back(QThread::create([this, t] {
      for (int i = 0; i < 200; ++i) {
        stream.write("thread " + QByteArray::number(t) + " line " + QByteArray::number(i) + "\n");
      }
    }));
    threads.back()->start();
  }
  for (QThread* thread : threads) {
    thread->wait();
    delete thread;
  }
  const QList<QByteArray> lines = logged().split('\n');
  ASSERT_EQ(lines.size(), 801);
  for (qsizetype i = 0; i < 800; ++i) EXPECT_TRUE(lines[i].startsWith("thread ") && lines[i].contains(" line "));
  EXPECT_EQ(shown().count(u'\n'), 800);
}

// A worker's line printed before the window's own thread prints, or clears,
// stays before it.
TEST_F(WindowOutputStreamTest, TextsOfEveryThreadShowInTheOrderTheyWerePrinted) {
  const auto onWorker = [this](const QByteArray& line) {
    QThread* worker = QThread::create([this, line] { stream.write(line); });
    worker->start();
    worker->wait();
    delete worker;
  };
  onWorker("worker\n");
  stream.getPrintStream()->println("main");
  onWorker("worker again\n");
  EXPECT_EQ(shown(), "worker\nmain\nworker again\n");
  onWorker("before the clear\n");
  stream.clear();
  stream.getPrintStream()->println("after the clear");
  EXPECT_EQ(shown(), "after the clear\n");
}

TEST_F(WindowOutputStreamTest, StandardStreamsGoThroughItWhenRedirected) {
  stream.setLogFileName(logFile);
  redirectStandardStreams(stream.getPrintStream(), stream.getPrintStream());
  out().println("trace line");
  std::cout << 7 << std::endl;
  std::cerr << "error report\n";
  redirectStandardStreams(nullptr, nullptr);
  EXPECT_EQ(shown(), "trace line\n7\nerror report\n");
  EXPECT_EQ(logged(), "7\nerror report\n");
}

}  // namespace
}  // namespace tavu
