#include "svg/ResourceSecurity.h"

#include "svg/SecurityError.h"

namespace tavu::svg {

void ResourceSecurity::checkLoad() const {
  switch (rule_) {
    case Rule::Relaxed: return;
    case Rule::NoLoad: throw SecurityError("loading " + resource_.toString().toStdString() + " is not allowed");
    case Rule::SameOrigin:
      if (resource_.scheme() == u"data") return;
      if (resource_.scheme() == document_.scheme() && resource_.host() == document_.host() &&
          resource_.port() == document_.port())
        return;
      throw SecurityError(resource_.toString().toStdString() + " is not of the document's origin");
  }
}

}  // namespace tavu::svg
