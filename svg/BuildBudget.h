#pragma once

#include <QString>

namespace tavu::svg {

class BuildReport;
class UserAgent;

// What one build may make: nodes (use copies and marker instances
// included), text characters and image pixels, shared by a document and the svg images
// built inside it. What goes past it is left out and reported once.
class BuildBudget {
public:
  // Counts what is about to be built; false (and reported) once the budget is spent.
  bool takeNodes(int count, UserAgent& agent, BuildReport& report);
  bool takeCharacters(int count, UserAgent& agent, BuildReport& report);
  bool takePixels(qint64 count, UserAgent& agent, BuildReport& report);

private:
  struct Spent {
    qint64 used = 0;
    bool reported = false;
  };
  static bool take(qint64 count, Spent& spent, qint64 limit, const QString& what, UserAgent& agent,
                   BuildReport& report);

  Spent nodes_, characters_, pixels_;
};

}  // namespace tavu::svg
