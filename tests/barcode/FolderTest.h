#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "barcode/BarcodePaths.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {

// A user folder "TAVU" inside a temporary folder, both in canonical form,
// so that paths the library canonicalises compare equal.
class FolderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temporary.isValid());
    root = canonicalPath(temporary.path());
    folder = root + "/TAVU";
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  // Creates the document below folder and answers its path.
  QString document(const QString& relative) const {
    const QString path = folder + u'/' + relative;
    writeFile(path, "<svg/>");
    return path;
  }

  QTemporaryDir temporary;
  QString root;
  QString folder;
};

}  // namespace tavu::test
