#pragma once

#include <QColor>
#include <QString>

namespace vellumin {

// What an option offers its grid cell: the texts (localisation keys), the icon image, the tint
// and the identifier the cell carries.
class FileSelectionConfigurable {
public:
    virtual ~FileSelectionConfigurable() = default;

    virtual QString title() const = 0;
    virtual QString details() const = 0;
    virtual QString iconName() const = 0;
    // The full colour; the cell fills its background with it at alpha 0.12.
    virtual QColor tint() const = 0;
    virtual QString accessibilityIdentifier() const = 0;
};

} // namespace vellumin
