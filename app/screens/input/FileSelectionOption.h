#pragma once

#include "app/screens/components/FileSelectionConfigurable.h"

#include <array>

namespace vellumin {

// The sources of the input screen's grid, in the order they are offered.
enum class FileSelectionOption { anotherApp = 0, url = 1, photos = 2, music = 3, computer = 4, files = 5, history = 6, help = 7 };

// Every source's texts and looks for its grid cell.
class FileSelectionOptionLook : public FileSelectionConfigurable {
public:
    explicit FileSelectionOptionLook(FileSelectionOption option)
        : m_option(option)
    {
    }

    static constexpr std::array<FileSelectionOption, 8> allCases{
        FileSelectionOption::anotherApp, FileSelectionOption::url,   FileSelectionOption::photos,  FileSelectionOption::music,
        FileSelectionOption::computer,   FileSelectionOption::files, FileSelectionOption::history, FileSelectionOption::help};

    FileSelectionOption option() const { return m_option; }
    QString title() const override;
    QString details() const override;
    QString iconName() const override;
    QColor tint() const override;
    QString accessibilityIdentifier() const override;

private:
    FileSelectionOption m_option;
};

} // namespace vellumin
