#pragma once

#include "app/screens/components/FileSelectionConfigurable.h"

namespace vellumin {

// What the complete screen offers for its result.
enum class FileCompleteOption { openIn = 0, share = 1 };

// The looks of an option's grid cell.
class FileCompleteOptionLook : public FileSelectionConfigurable {
public:
    // For several results the texts speak of them all.
    explicit FileCompleteOptionLook(FileCompleteOption option, bool several = false) : m_option(option), m_several(several) {}

    QString title() const override;
    QString details() const override;
    QString iconName() const override;
    QColor tint() const override;
    QString accessibilityIdentifier() const override;

private:
    FileCompleteOption m_option;
    bool m_several;
};

} // namespace vellumin
