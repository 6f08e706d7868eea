#pragma once

#include "app/core/FileType.h"
#include "platform/ui/FittedLabel.h"

#include <QAbstractButton>

class QLabel;

namespace vellumin {

class FileTypeView;

// One row of the type list: the badge, the type's name, its extension, and a check mark on the chosen
// one. Arrow and letter keys go on to the list.
class FileTypeSelectionCell : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;

    explicit FileTypeSelectionCell(QWidget* parent = nullptr);
    void configure(const FileType& type, bool selected);

    const FileType& fileType() const { return m_type; }
    bool isChosen() const { return m_selected; }
    FileTypeView* fileTypeView() const { return m_fileTypeView; }
    platform::ui::FittedLabel* fileNameLable() const { return m_fileNameLable; }
    QLabel* fileNameExtensionLable() const { return m_fileNameExtensionLable; }
    QLabel* iconView() const { return m_iconView; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FileType m_type;
    bool m_selected = false;
    FileTypeView* m_fileTypeView = nullptr;
    platform::ui::FittedLabel* m_fileNameLable = nullptr;
    QLabel* m_fileNameExtensionLable = nullptr;
    QLabel* m_iconView = nullptr;
};

} // namespace vellumin
