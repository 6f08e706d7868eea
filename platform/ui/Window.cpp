#include "platform/ui/Window.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"

#include <QSettings>
#include <QShortcut>

#include <memory>

namespace platform::ui {

namespace {

QPointer<Window>& newest()
{
    static QPointer<Window> window;
    return window;
}

const QString kGeometryKey = QStringLiteral("window/geometry");

} // namespace

Window::Window(const QString& geometryFile)
    : m_geometryFile(geometryFile)
{
    // A frame titled with the window's title; set before anything asks for its interface.
    Accessibility::setRole(this, QAccessible::Window);
    setObjectName(QStringLiteral("window"));
    setWindowTitle(QStringLiteral("Vellumin"));
    setAccessibleName(QStringLiteral("Vellumin"));
    setMinimumSize(kMinimumSize);
    resize(kDefaultSize);
    if (!m_geometryFile.isEmpty()) {
        const QByteArray saved = QSettings(m_geometryFile, QSettings::IniFormat).value(kGeometryKey).toByteArray();
        if (!saved.isEmpty())
            restoreGeometry(saved);
    }
    newest() = this;
    // Ctrl+Q, as in every desktop application (spelled out: some platform themes bind no Quit key);
    // it takes the window's own close road.
    auto quit = std::make_unique<QShortcut>(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quit.get(), &QShortcut::activated, this, &QWidget::close);
    quit.release(); // the window owns it
}

Window::~Window()
{
    saveGeometryToFile();
}

void Window::setRootViewController(std::unique_ptr<NavigationController> root)
{
    if (m_root) {
        Q_EMIT rootWillBeReplaced();
        ProgressOverlay::dismiss();
        m_root->hide();
        m_root->deleteLater();
    }
    m_root = root.release();
    m_root->setParent(this);
    m_root->setGeometry(rect());
    m_root->show();
    // Overlays and other children stay above the screens.
    m_root->lower();
}

NavigationController* Window::rootViewController() const
{
    return m_root;
}

void Window::makeKeyAndVisible()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

Window* Window::current()
{
    return newest();
}

void Window::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_root)
        m_root->setGeometry(rect());
}

void Window::closeEvent(QCloseEvent* event)
{
    saveGeometryToFile();
    QWidget::closeEvent(event);
}

void Window::saveGeometryToFile() const
{
    if (m_geometryFile.isEmpty())
        return;
    QSettings settings(m_geometryFile, QSettings::IniFormat);
    settings.setValue(kGeometryKey, saveGeometry());
}

} // namespace platform::ui
