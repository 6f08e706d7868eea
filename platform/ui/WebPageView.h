#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace platform::ui {

// A web page inside a screen. The browser engine behind it lives in the viewers module (see Viewers),
// so that a window which never shows a page never loads it.
class WebPageView : public QWidget {
public:
    struct Request {
        QUrl url;
        bool isPost = false;
        QByteArray contentType; // only for a POST
        QByteArray body;
    };

    using QWidget::QWidget;

    // Loads the request; finished runs on the main thread after each load, with whether it succeeded.
    virtual void load(const Request& request, std::function<void(bool ok)> finished) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
};

} // namespace platform::ui
