/*
 * Wraps the badge drawing in a view that ignores the mouse and carries the accessible name. The
 * type is passed straight to the container, which resizeEvent keeps at the full size of the view,
 * as no layout does so.
 */
#include "app/screens/components/FileTypeView.h"

#include "app/screens/components/FileTypeViewContainer.h"

namespace vellumin {

FileTypeView::FileTypeView(QWidget* parent)
    : QWidget(parent)
{
    m_container = std::make_unique<FileTypeViewContainer>(this).release();
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FileTypeView::setFileType(const QString& extension)
{
    m_container->setFileType(extension);
    setAccessibleName(extension.toUpper());
}

void FileTypeView::setPlainFile()
{
    m_container->setPlainFile();
    // Clears the name an earlier setFileType may have left.
    setAccessibleName(QString());
}

QString FileTypeView::fileType() const
{
    return m_container->fileType();
}

void FileTypeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_container->setGeometry(rect());
}

} // namespace vellumin
