#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace vellumin {

// An alert as the application describes it; the screens draw it with widgets, the command line asks
// on a terminal, tests record it.
struct AlertAction {
    enum class Style { defaultStyle, cancel, destructive };
    QString title;
    Style style = Style::defaultStyle;
    QString accessibilityIdentifier;
    std::function<void()> handler;
};

struct Alert {
    enum class Style { alert, actionSheet };
    std::optional<QString> title;
    std::optional<QString> message;
    Style style = Style::alert;
    std::vector<AlertAction> actions;
};

// What the engine asks of whatever presents it to the person: alerts, the progress overlay's short
// texts, and opening an address.
class Presentation {
public:
    virtual ~Presentation() = default;
    virtual void present(const Alert& alert) = 0;
    virtual void showError(const QString& text) = 0;
    virtual void showInformation(const QString& text) = 0;
    virtual bool canOpenUrl(const QUrl& url) = 0;
    virtual void openUrl(const QUrl& url) = 0;
};

} // namespace vellumin
