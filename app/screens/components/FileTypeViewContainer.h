#pragma once

#include <QWidget>

class QLabel;

namespace vellumin {

// The badge's content: a file icon with the extension in upper case on a small pill, or a folder
// icon when there is no extension.
class FileTypeViewContainer : public QWidget {
    Q_OBJECT
public:
    explicit FileTypeViewContainer(QWidget* parent = nullptr);

    void setFileType(const QString& extension);
    void setPlainFile();
    QString fileType() const { return m_extension; }
    // "file_icon_big" or "folder_icon_big".
    QString imageName() const { return m_imageName; }

    QLabel* fileImage() const { return m_fileImage; }
    QLabel* fileExtensionLable() const { return m_fileExtensionLable; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void drawImage();

    QLabel* m_fileImage = nullptr;
    QLabel* m_fileExtensionLable = nullptr;
    QString m_extension;
    QString m_imageName;
};

} // namespace vellumin
