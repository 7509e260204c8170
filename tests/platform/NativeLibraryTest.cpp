#include <gtest/gtest.h>

#include "platform/NativeLibrary.h"
#include "tests/support/TestFiles.h"

namespace tavu::platform {
namespace {

std::string brailleLibrary() { return (test::stageFolder() + "/lib/libzlt_braille.so").toStdString(); }

TEST(NativeLibrary, MissingLibraryIsNotLoadedAndSaysWhy) {
  NativeLibrary library;
  std::string error;
  EXPECT_FALSE(library.load("/nonexistent/libnothing.so", &error));
  EXPECT_NE(error.find("libnothing.so"), std::string::npos) << error;
  EXPECT_FALSE(library.isLoaded());
  EXPECT_THROW(library.symbol("QZFont_nGetFont"), BindingError);
}

TEST(NativeLibrary, BindsExportsByNameAndRefusesMissingOnes) {
  NativeLibrary library;
  ASSERT_TRUE(library.load(brailleLibrary()));
  EXPECT_NE(library.symbol("QZFont_nGetFont"), nullptr);
  try {
    library.symbol("QZFont_nNoSuchOperation");
    FAIL() << "a missing export is a binding failure";
  } catch (const BindingError& e) {
    EXPECT_NE(std::string(e.what()).find("QZFont_nNoSuchOperation"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(library.load("/nonexistent/libnothing.so")) << "a loaded library stays loaded";
}

}  // namespace
}  // namespace tavu::platform
