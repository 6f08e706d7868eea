#pragma once

#include "app/screens/output/FileTypeSelectionDataSource.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace vellumin {

class FileTypeSelectionContainer;

class FileTypeSelectionProtocol {
public:
    virtual ~FileTypeSelectionProtocol() = default;
    virtual void didSelectFileType(const FileType& type) = 0;
};

// The type list over the whole screen: a dimmed backdrop and the panel under the type button. A
// choice, a click beside the panel (the navigation bar included) or Escape closes it; arrows move
// through the rows, Enter chooses, and typing the first letters of a type jumps to it. While open it is
// modal: Tab cycles through its rows, and focus that lands behind it comes back.
class FileTypeSelection : public QWidget, public FileTypeSelectionDataSourceDelegate {
    Q_OBJECT
public:
    explicit FileTypeSelection(QWidget* screen);

    void configure(const std::vector<FileType>& types, const std::optional<FileType>& selected,
                   FileTypeSelectionProtocol* delegate, int panelTop);

    FileTypeSelectionContainer* container() const { return m_container; }
    const FileTypeSelectionDataSource& dataSource() const { return m_dataSource; }

    // FileTypeSelectionDataSourceDelegate
    void didSelectFileType(const FileType& type) override;

    // Removes the overlay without a choice.
    void close();
    ~FileTypeSelection() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void focusChanged(QWidget* now);
    void coverNavigationBar();
    void moveFocus(int step, bool wrap = false);
    void jumpTo(const QString& typed);

    FileTypeSelectionContainer* m_container = nullptr;
    FileTypeSelectionDataSource m_dataSource;
    FileTypeSelectionProtocol* m_delegate = nullptr; // the screen, which owns this overlay
    QString m_typed;
    QElapsedTimer m_sinceTyped;
    QPointer<QWidget> m_barCover;
    bool m_closed = false;
};

} // namespace vellumin
