// A program of its own: zlt_braille is never loaded here.
#include <gtest/gtest.h>

#include "braille/QZFont.h"

namespace tavu {
namespace {

TEST(QZFontUnbound, WithoutTheLibraryGetFontIsABindingFailure) {
  EXPECT_THROW(QZFont::getFont("/nonexistent.qz"), platform::BindingError);
  EXPECT_THROW(QZFont::getFont("/nonexistent.qz"), platform::BindingError) << "binding is tried again";
}

}  // namespace
}  // namespace tavu
