#include <gtest/gtest.h>

#include <QString>

#include "util/LimitedQueue.h"

namespace tavu {
namespace {

TEST(LimitedQueue, LimitOfZeroHoldsOneElement) {
  LimitedQueue<QString> queue(0);
  queue.addElement("A");
  queue.addElement("B");
  EXPECT_EQ(queue.size(), 1);
  EXPECT_EQ(queue.elementAt(0), "B");
}

TEST(LimitedQueue, WrapsDroppingTheOldest) {
  LimitedQueue<QString> queue(3);
  for (const char* text : {"A", "B", "C"}) queue.addElement(text);
  EXPECT_EQ(queue.elementAt(0), "A");
  EXPECT_EQ(queue.elementAt(2), "C");
  queue.addElement("D");
  EXPECT_EQ(queue.size(), 3);
  EXPECT_EQ(queue.elementAt(0), "B");
  EXPECT_EQ(queue.elementAt(2), "D");
  EXPECT_EQ(queue.elementAt(3), std::nullopt);
  EXPECT_EQ(queue.elementAt(-1), std::nullopt);
  for (const char* text : {"E", "F", "G", "H"}) queue.addElement(text);
  EXPECT_EQ(queue.elementAt(0), "F");
  EXPECT_EQ(queue.elementAt(1), "G");
  EXPECT_EQ(queue.elementAt(2), "H");
}

TEST(LimitedQueue, ClearEmptiesAndStartsOver) {
  LimitedQueue<QString> queue(2);
  for (const char* text : {"A", "B", "C"}) queue.addElement(text);
  queue.clear();
  EXPECT_EQ(queue.size(), 0);
  EXPECT_EQ(queue.elementAt(0), std::nullopt);
  queue.addElement("X");
  EXPECT_EQ(queue.size(), 1);
  EXPECT_EQ(queue.elementAt(0), "X");
}

}  // namespace
}  // namespace tavu
