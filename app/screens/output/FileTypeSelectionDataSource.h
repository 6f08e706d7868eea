#pragma once

#include "app/core/FileType.h"
#include "app/screens/output/FileTypeSelectionCell.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace vellumin {

class FileTypeSelectionDataSourceDelegate {
public:
    virtual ~FileTypeSelectionDataSourceDelegate() = default;
    virtual void didSelectFileType(const FileType& type) = 0;
};

// Fills the type list with one row per type, in order, the chosen one marked.
class FileTypeSelectionDataSource {
public:
    void setDelegate(FileTypeSelectionDataSourceDelegate* delegate) { m_delegate = delegate; }
    // The widget whose vertical layout holds the rows.
    void setTableView(QWidget* tableView) { m_tableView = tableView; }
    void setDataSource(std::vector<FileType> types) { m_dataSource = std::move(types); }
    void setSelectedFileType(std::optional<FileType> type) { m_selectedFileType = std::move(type); }
    void reloadData();

    const std::vector<FileType>& dataSource() const { return m_dataSource; }
    const std::optional<FileType>& selectedFileType() const { return m_selectedFileType; }
    std::vector<FileTypeSelectionCell*> cells() const;

private:
    FileTypeSelectionDataSourceDelegate* m_delegate = nullptr; // the overlay that owns this
    QPointer<QWidget> m_tableView;
    std::vector<FileType> m_dataSource;
    std::optional<FileType> m_selectedFileType;
    std::vector<QPointer<FileTypeSelectionCell>> m_cells;
};

} // namespace vellumin
