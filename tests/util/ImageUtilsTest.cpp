#include <gtest/gtest.h>

#include "tests/support/CapturedOutput.h"
#include "util/ImageUtils.h"

namespace tavu {
namespace {

TEST(ImageUtils, LoadsRelativeAndAbsoluteResources) {
  const QImage relative = ImageUtils::loadImageFromResources("images/red.png");
  ASSERT_FALSE(relative.isNull());
  EXPECT_EQ(relative.size(), QSize(4, 2));
  EXPECT_EQ(relative.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_FALSE(ImageUtils::loadImageFromResources("/absolute/red.png").isNull());
  EXPECT_FALSE(ImageUtils::createIcon("images/red.png").isNull());
}

TEST(ImageUtils, MissingResourceIsNoneAndSilent) {
  test::CapturedOutput captured;
  EXPECT_TRUE(ImageUtils::loadImageFromResources("images/missing.png").isNull());
  EXPECT_TRUE(ImageUtils::createIcon("images/missing.png").isNull());
  EXPECT_EQ(captured.text(), "");
}

TEST(ImageUtils, EmptyOrUndecodableResourceIsReported) {
  test::CapturedOutput captured;
  EXPECT_TRUE(ImageUtils::loadImageFromResources("images/empty.png").isNull());
  EXPECT_EQ(captured.text(), "resource at images/empty.png is zero-length\n");
  EXPECT_TRUE(ImageUtils::loadImageFromResources("images/text.png").isNull());
  EXPECT_TRUE(captured.text().endsWith("resource at images/text.png is not a picture\n"));
}

}  // namespace
}  // namespace tavu
