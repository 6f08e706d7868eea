#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace platform::ui {

class NavigationController;

// The application window: one navigation stack fills it. Its size and place are kept in a settings
// file between runs.
class Window : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kDefaultSize{440, 860};
    static constexpr QSize kMinimumSize{360, 640};

    // geometryFile: where size and place are kept; empty keeps nothing.
    explicit Window(const QString& geometryFile = {});
    ~Window() override;

    // The old stack, if any, is dropped, and with it every alert, sheet and overlay it presented:
    // those close without running their actions.
    void setRootViewController(std::unique_ptr<NavigationController> root);
    NavigationController* rootViewController() const;
    // Shows the window, brings it to the front and gives it the keyboard.
    void makeKeyAndVisible();

    // The newest window still open: where overlays and alerts go.
    static Window* current();

Q_SIGNALS:
    // Just before a new stack takes the old one's place.
    void rootWillBeReplaced();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void saveGeometryToFile() const;

    QString m_geometryFile;
    QPointer<NavigationController> m_root;
};

} // namespace platform::ui
