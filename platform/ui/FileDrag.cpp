/*
 * Watches a widget's mouse events and turns a left press followed by enough movement into a file
 * drag. install() attaches the filter, eventFilter() follows the press, and mimeData() builds what
 * the drag carries. The file is looked up when the drag starts, and its content is read only if
 * the drop target requests it.
 */
#include "platform/ui/FileDrag.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QWidget>

namespace platform::ui {

namespace {

// The URL list at once; the content only for a target that asks for the file's own type.
class FileMimeData : public QMimeData {
public:
    FileMimeData(const QUrl& file, QString type)
        : m_file(file)
        , m_type(std::move(type))
    {
        setUrls({file});
    }

    // Advertises the file's own type beside the URL list, so a target can request the content. The
    // type is empty for a file that isn't local, and then just the URL is offered.
    QStringList formats() const override
    {
        QStringList all = QMimeData::formats();
        if (!m_type.isEmpty() && !all.contains(m_type))
            all << m_type;
        return all;
    }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        // A file whose own type is text/uri-list is left to the base class, so that format keeps
        // meaning the dragged URL and not the file's content.
        if (format == m_type && format != QStringLiteral("text/uri-list")) {
            QFile file(m_file.toLocalFile());
            if (file.open(QIODevice::ReadOnly))
                return file.readAll();
            return {};
        }
        return QMimeData::retrieveData(format, type);
    }

private:
    QUrl m_file;
    QString m_type;
};

std::function<void(const QMimeData&)>& startObserver()
{
    static std::function<void(const QMimeData&)> observer;
    return observer;
}

} // namespace

void FileDrag::setStartObserverForTesting(std::function<void(const QMimeData&)> observer)
{
    startObserver() = std::move(observer);
}

// The source is also the parent, so the filter is destroyed with the widget and m_source stays
// valid for the filter's lifetime.
FileDrag::FileDrag(QWidget* source, std::function<QUrl()> file)
    : QObject(source)
    , m_source(source)
    , m_file(std::move(file))
{
}

void FileDrag::install(QWidget* source, std::function<QUrl()> file)
{
    source->installEventFilter(std::unique_ptr<FileDrag>(new FileDrag(source, std::move(file))).release());
}

std::unique_ptr<QMimeData> FileDrag::mimeData(const QUrl& file)
{
    const QString type = file.isLocalFile() ? QMimeDatabase().mimeTypeForFile(file.toLocalFile()).name() : QString();
    return std::make_unique<FileMimeData>(file, type);
}

bool FileDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_source)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        // Pressing another button clears the flag, so only a left press can lead to a drag.
        m_pressed = press->button() == Qt::LeftButton;
        m_pressedAt = press->position().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        // The distance is horizontal plus vertical movement. With a start distance of 10, a move
        // by 4 and 5 is still a click, while one by 6 and 4 starts the drag.
        if (!m_pressed || !(move->buttons() & Qt::LeftButton) ||
            (move->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            break;
        // Cleared before the file is looked up, so one press asks for it once at most, even when
        // the answer is empty and the mouse keeps moving.
        m_pressed = false;
        const QUrl file = m_file();
        if (file.isEmpty())
            break;
        // A drag is no click: the control lets go before the drag takes the mouse.
        if (auto* button = qobject_cast<QAbstractButton*>(m_source))
            button->setDown(false);
        auto drag = std::make_unique<QDrag>(m_source);
        drag->setMimeData(mimeData(file).release()); // the drag owns it
        if (startObserver())
            startObserver()(*drag->mimeData());
        // exec() handles events until the drop, so nothing of this object is used after it.
        drag.release()->exec(Qt::CopyAction); // deletes itself
        // The move is swallowed so the control doesn't react to it; events that start no drag go
        // on to the control, which keeps clicks working.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform::ui
