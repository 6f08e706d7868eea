#pragma once

#include <QWidget>

namespace vellumin {

class FileTypeViewContainer;

// The file-type badge: one FileTypeViewContainer filling the view.
class FileTypeView : public QWidget {
    Q_OBJECT
public:
    explicit FileTypeView(QWidget* parent = nullptr);

    // The extension to show; empty shows a folder.
    void setFileType(const QString& extension);
    // A file whose name has no extension: the file shape without a label.
    void setPlainFile();
    QString fileType() const;
    FileTypeViewContainer* container() const { return m_container; }

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FileTypeViewContainer* m_container = nullptr;
};

} // namespace vellumin
