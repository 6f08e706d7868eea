/*
 * Wraps the version and identifier macros set by the build in a BundleInfo.
 */
#include "app/core/BundleInfo.h"

namespace vellumin {

BundleInfo BundleInfo::current()
{
    return BundleInfo{QStringLiteral(VELLUMIN_APP_VERSION), QStringLiteral(VELLUMIN_BUILD_VERSION),
                      QStringLiteral(VELLUMIN_BUNDLE_IDENTIFIER)};
}

} // namespace vellumin
