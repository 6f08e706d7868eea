#pragma once

#include <QString>

#include <optional>

namespace vellumin {

// The application bundle's information: values fixed by the build.
struct BundleInfo {
    std::optional<QString> shortVersion; // the marketing version, "1.0.0"
    std::optional<QString> version;      // the build version, "57"
    QString identifier;

    // The values this build was made with.
    static BundleInfo current();
};

} // namespace vellumin
