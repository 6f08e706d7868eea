#pragma once

#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace platform::ui {

// Lets a control that stands for a file be dragged out to a file manager or another application: the
// drag carries the file's URL and, for a target that wants the content, the file under its own MIME
// type (read only when a target asks for it). A press without a drag still clicks the control.
class FileDrag : public QObject {
    Q_OBJECT
public:
    // `file` names the file at the moment a drag starts; an empty URL starts none.
    static void install(QWidget* source, std::function<QUrl()> file);
    // What a drag of `file` carries.
    static std::unique_ptr<QMimeData> mimeData(const QUrl& file);
    // Tests see each drag's data as it starts (a platform without a desktop ends drags at once).
    static void setStartObserverForTesting(std::function<void(const QMimeData&)> observer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileDrag(QWidget* source, std::function<QUrl()> file);

    QWidget* m_source;
    std::function<QUrl()> m_file;
    QPoint m_pressedAt;
    bool m_pressed = false;
};

} // namespace platform::ui
