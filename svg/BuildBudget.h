#pragma once

#include <QString>

namespace tavu::svg {

class BuildReport;
class UserAgent;

// What one build may make, shared by a document and the svg images built
// inside it: nodes of the document's own elements; nodes and text characters
// made beyond them (use copies, marker instances, svg images), which a small
// file can multiply without end; image pixels. What goes past it is left
// out and reported once.
class BuildBudget {
public:
  // Counts what is about to be built; false (and reported) once the budget is spent.
  bool takeNodes(int count, UserAgent& agent, BuildReport& report);
  bool takeCopiedNodes(int count, UserAgent& agent, BuildReport& report);
  bool takeCopiedCharacters(int count, UserAgent& agent, BuildReport& report);
  bool takePixels(qint64 count, UserAgent& agent, BuildReport& report);

private:
  struct Spent {
    qint64 used = 0;
    bool reported = false;
  };
  static bool take(qint64 count, Spent& spent, qint64 limit, const QString& what, UserAgent& agent,
                   BuildReport& report);

  Spent nodes_, copiedNodes_, copiedCharacters_, pixels_;
};

}  // namespace tavu::svg
