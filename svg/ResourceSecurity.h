#pragma once

#include <QUrl>

namespace tavu::svg {

// A policy for loading a script or an external resource into a document.
class ResourceSecurity {
public:
  enum class Rule { NoLoad, SameOrigin, Relaxed };
  ResourceSecurity(Rule rule, const QUrl& resource, const QUrl& document)
      : rule_(rule), resource_(resource), document_(document) {}

  // Throws SecurityError when the policy refuses the resource.
  void checkLoad() const;

private:
  Rule rule_;
  QUrl resource_;
  QUrl document_;
};

}  // namespace tavu::svg
