#pragma once

#include "app/screens/input/FileSelectionOption.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace vellumin {

class InputDataSourceProtocol {
public:
    virtual ~InputDataSourceProtocol() = default;
    virtual void didSelectOption(FileSelectionOption option) = 0;
};

// Feeds the input screen's grid: one option cell per shown source, two to a row.
class InputDataSource {
public:
    static constexpr int kTopInset = 17;
    static constexpr int kSideInset = 24;
    // (grid width - 65) / 2 per cell: two side insets of 24 and 17 between the columns.
    static constexpr int kColumnGap = 65 - 2 * kSideInset;

    // Shows every option except the hidden ones, in order, in the grid (a widget this fills).
    void configure(InputDataSourceProtocol* delegate, QWidget* collectionView);
    void reloadData();

    const std::vector<FileSelectionOption>& dataSource() const { return m_dataSource; }
    static const std::vector<FileSelectionOption>& hiddenOptions();

private:
    InputDataSourceProtocol* m_delegate = nullptr; // the owning screen
    QPointer<QWidget> m_collectionView;
    std::vector<FileSelectionOption> m_dataSource{FileSelectionOptionLook::allCases.begin(),
                                                   FileSelectionOptionLook::allCases.end()};
};

} // namespace vellumin
