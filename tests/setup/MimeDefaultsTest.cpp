#include <gtest/gtest.h>

#include "setup/MimeDefaults.h"

namespace tavu::setup {
namespace {

struct MimeappsCase {
  const char* name;
  QString before;
  QString after;
};

class MimeDefaultsTest : public testing::TestWithParam<MimeappsCase> {};

TEST_P(MimeDefaultsTest, SetsTheViewerForBothTypesAndKeepsEveryOtherLine) {
  EXPECT_EQ(
      withDefaultHandler(GetParam().before, {"image/svg+xml", "image/svg+xml-compressed"}, "v.desktop").toStdString(),
      GetParam().after.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Mimeapps, MimeDefaultsTest,
    testing::Values(
        MimeappsCase{"NoFile", "",
                     "[Default Applications]\nimage/svg+xml=v.desktop\nimage/svg+xml-compressed=v.desktop\n"},
        MimeappsCase{"OtherSectionsOnly", "[Added Associations]\ntext/plain=e.desktop;\n",
                     "[Added Associations]\ntext/plain=e.desktop;\n\n[Default Applications]\n"
                     "image/svg+xml=v.desktop\nimage/svg+xml-compressed=v.desktop\n"},
        MimeappsCase{"ReplacesOnlyItsTypes",
                     "[Default Applications]\ntext/plain=e.desktop\nimage/svg+xml=o.desktop\n\n"
                     "[Added Associations]\nimage/svg+xml=o.desktop;\n",
                     "[Default Applications]\ntext/plain=e.desktop\nimage/svg+xml=v.desktop\n"
                     "image/svg+xml-compressed=v.desktop\n\n[Added Associations]\nimage/svg+xml=o.desktop;\n"},
        MimeappsCase{"EveryLineOfAType", "[Default Applications]\nimage/svg+xml=a.desktop\nimage/svg+xml = b.desktop\n",
                     "[Default Applications]\nimage/svg+xml=v.desktop\nimage/svg+xml=v.desktop\n"
                     "image/svg+xml-compressed=v.desktop\n"},
        MimeappsCase{"APrefixOfATypeIsAnotherType", "[Default Applications]\nimage/svg=x.desktop\n",
                     "[Default Applications]\nimage/svg=x.desktop\nimage/svg+xml=v.desktop\n"
                     "image/svg+xml-compressed=v.desktop\n"}),
    [](const testing::TestParamInfo<MimeappsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavu::setup
