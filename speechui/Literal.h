#pragma once

#include <QString>

namespace tavu {

// A text that a widget shows or says as it stands, never looked up in the
// catalogue (a form label, a file name, a text already localised).
struct Literal {
  QString text;
};

}  // namespace tavu
