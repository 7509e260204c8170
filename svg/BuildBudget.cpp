#include "svg/BuildBudget.h"

#include "svg/BuildReport.h"
#include "svg/Limits.h"
#include "svg/UserAgent.h"

namespace tavu::svg {

bool BuildBudget::takeNodes(int count, UserAgent& agent, BuildReport& report) {
  return take(count, nodes_, limits::MAX_NODES, QStringLiteral("%1 elements").arg(limits::MAX_NODES), agent,
              report);
}

bool BuildBudget::takeCopiedNodes(int count, UserAgent& agent, BuildReport& report) {
  return take(count, copiedNodes_, limits::MAX_COPIED_NODES,
              QStringLiteral("%1 elements in use copies, markers and svg images").arg(limits::MAX_COPIED_NODES),
              agent, report);
}

bool BuildBudget::takeCopiedCharacters(int count, UserAgent& agent, BuildReport& report) {
  return take(count, copiedCharacters_, limits::MAX_COPIED_CHARACTERS,
              QStringLiteral("%1 characters of text in use copies and svg images").arg(limits::MAX_COPIED_CHARACTERS),
              agent, report);
}

bool BuildBudget::takePixels(qint64 count, UserAgent& agent, BuildReport& report) {
  return take(count, pixels_, limits::MAX_DOCUMENT_PIXELS,
              QStringLiteral("%1 pixels of images").arg(limits::MAX_DOCUMENT_PIXELS), agent, report);
}

bool BuildBudget::take(qint64 count, Spent& spent, qint64 limit, const QString& what, UserAgent& agent,
                       BuildReport& report) {
  if (spent.used <= limit - count) {
    spent.used += count;
    return true;
  }
  spent.used = limit;
  if (!spent.reported) {
    spent.reported = true;
    const QString message = QStringLiteral("the drawing has more than %1; the rest is left out").arg(what);
    agent.displayError(message);
    report.leftOut(BuildReport::Problem::Cut, message);
  }
  return false;
}

}  // namespace tavu::svg
