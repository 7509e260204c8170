#pragma once

#include <exception>

class QWidget;

namespace tavu {

// Grid placement of components, centring of dialogs, short exception dumps.
class WindowUtils {
 public:
  // Fill codes.
  static constexpr int NONE = 0, BOTH = 1, HORIZONTAL = 2, VERTICAL = 3;
  // Anchor codes.
  static constexpr int CENTER = 10, NORTH = 11, NORTHEAST = 12, EAST = 13, SOUTHEAST = 14, SOUTH = 15,
                       SOUTHWEST = 16, WEST = 17, NORTHWEST = 18;

  // Each places component in the grid layout of container (created when the
  // container has none) and makes it a child of the container.
  static void constrain(QWidget* container, QWidget* component, int gridx, int gridy, int gridwidth,
                        int gridheight);
  static void constrain(QWidget* container, QWidget* component, int gridx, int gridy, int gridwidth,
                        int gridheight, int fill, int anchor);
  static void constrain(QWidget* container, QWidget* component, int gridx, int gridy, int gridwidth,
                        int gridheight, int left, int top, int right, int bottom);
  static void constrain(QWidget* container, QWidget* component, int gridx, int gridy, int gridwidth,
                        int gridheight, int fill, int anchor, double weightx, double weighty);
  static void constrain(QWidget* container, QWidget* component, int gridx, int gridy, int gridwidth,
                        int gridheight, int fill, int anchor, double weightx, double weighty, int left, int top,
                        int right, int bottom);

  // Shrinks window to at most half the screen each way and centres it.
  static void centerDialog(QWidget* window);

  // Prints at most the first 500 characters of the exception's report on
  // standard output, without a line end of its own.
  static void limitedDump(const std::exception& exception);
};

}  // namespace tavu
