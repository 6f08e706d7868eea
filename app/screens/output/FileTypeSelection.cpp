#include "app/screens/output/FileTypeSelection.h"

#include "app/core/Localization.h"
#include "app/screens/output/FileTypeSelectionContainer.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"
#include "platform/ui/ViewController.h"

#include <QApplication>

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>

namespace vellumin {

namespace {
// Letters typed within this long of each other form one prefix.
constexpr qint64 kTypeAheadMs = 1000;

QColor dimColor()
{
    QColor dim = platform::ui::Palette::darkText();
    dim.setAlphaF(0.2f);
    return dim;
}

// Lies over the navigation bar while the list is open: dims it, and a press on it closes the list as a
// press on the dimmed page does.
class BarCover : public QWidget {
public:
    BarCover(QWidget* bar, std::function<void()> pressed)
        : QWidget(bar)
        , m_pressed(std::move(pressed))
    {
        setObjectName(QStringLiteral("typeListBarCover"));
        setGeometry(bar->rect());
        bar->installEventFilter(this);
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), dimColor()); }
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (m_pressed)
            m_pressed();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }

private:
    std::function<void()> m_pressed;
};

} // namespace

FileTypeSelection::FileTypeSelection(QWidget* screen)
    : QWidget(screen)
{
    setObjectName(QStringLiteral("FileTypeSelection"));
    platform::ui::Accessibility::setRole(this, QAccessible::Dialog);
    setAccessibleName(Localization::text("Output type"));
    setFocusPolicy(Qt::StrongFocus);
    installEventFilter(this);
    m_container = std::make_unique<FileTypeSelectionContainer>(this).release();
    m_dataSource.setDelegate(this);
    m_dataSource.setTableView(m_container->tableView());
    setGeometry(screen->rect());
    m_container->setGeometry(rect());
    screen->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

FileTypeSelection::~FileTypeSelection()
{
    delete m_barCover.data();
}

void FileTypeSelection::coverNavigationBar()
{
    auto* screen = qobject_cast<platform::ui::ViewController*>(parentWidget());
    platform::ui::NavigationController* navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation || m_barCover)
        return;
    m_barCover = std::make_unique<BarCover>(navigation->navigationBar(), [this] { close(); }).release();
}

void FileTypeSelection::focusChanged(QWidget* now)
{
    // Focus that reaches the page behind the open list (after a dialog, say) comes back to the list.
    if (m_closed || !now || !isVisible() || !parentWidget()->isAncestorOf(now) || isAncestorOf(now) || now == this)
        return;
    for (FileTypeSelectionCell* cell : m_dataSource.cells()) {
        if (cell->isChosen()) {
            cell->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

bool FileTypeSelection::focusNextPrevChild(bool next)
{
    moveFocus(next ? 1 : -1, true);
    return true;
}

void FileTypeSelection::configure(const std::vector<FileType>& types, const std::optional<FileType>& selected,
                                  FileTypeSelectionProtocol* delegate, int panelTop)
{
    m_delegate = delegate;
    m_container->setContainerTomAnchor(panelTop);
    m_container->setRowCount(static_cast<int>(types.size()));
    m_dataSource.setDataSource(types);
    m_dataSource.setSelectedFileType(selected);
    m_dataSource.reloadData();
    raise();
    show();
    coverNavigationBar();
    setFocus();
    for (FileTypeSelectionCell* cell : m_dataSource.cells()) {
        cell->installEventFilter(this);
        if (cell->isChosen()) {
            cell->setFocus();
            m_container->scrollArea()->ensureWidgetVisible(cell, 0, 0);
        }
    }
}

void FileTypeSelection::didSelectFileType(const FileType& type)
{
    FileTypeSelectionProtocol* delegate = m_delegate;
    close();
    if (delegate)
        delegate->didSelectFileType(type);
}

void FileTypeSelection::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_delegate = nullptr;
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    // Later, not now: the press that closes the list may be the cover's own, still being delivered.
    if (m_barCover) {
        m_barCover->hide();
        m_barCover->deleteLater();
    }
    // Focus leaves the rows before they go, so that nothing (a screen reader's cache among others)
    // is told about a row that is being destroyed.
    if (isAncestorOf(QApplication::focusWidget()) || hasFocus()) {
        clearFocus();
        if (QWidget* focused = QApplication::focusWidget(); focused && (isAncestorOf(focused) || focused == this))
            focused->clearFocus();
    }
    hide();
    deleteLater();
}

void FileTypeSelection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), dimColor());
}

void FileTypeSelection::mousePressEvent(QMouseEvent* event)
{
    // Presses inside the panel never reach here: its rows and scroll area take them.
    if (!m_container->contentView()->geometry().contains(event->position().toPoint()))
        close();
}

void FileTypeSelection::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
        moveFocus(1, true);
        return;
    case Qt::Key_Backtab:
        moveFocus(-1, true);
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Down:
        moveFocus(1);
        return;
    case Qt::Key_Up:
        moveFocus(-1);
        return;
    case Qt::Key_Home:
        moveFocus(-1000000);
        return;
    case Qt::Key_End:
        moveFocus(1000000);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        for (FileTypeSelectionCell* cell : m_dataSource.cells()) {
            if (cell->hasFocus()) {
                cell->animateClick();
                return;
            }
        }
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isLetterOrNumber()) {
        if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > kTypeAheadMs)
            m_typed.clear();
        m_sinceTyped.restart();
        m_typed += text;
        jumpTo(m_typed);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FileTypeSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_container->setGeometry(rect());
    } else if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous()) {
        // The page went (another screen came over it): the list and its cover of the bar go too.
        close();
    } else if (event->type() == QEvent::ShortcutOverride && (watched == this || qobject_cast<FileTypeSelectionCell*>(watched))) {
        // While the list is open, Escape closes it instead of taking the window back a screen.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && qobject_cast<FileTypeSelectionCell*>(watched)) {
        // The rows' own keys are Space and Enter; the rest belong to the list, not the scroll area.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Space) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FileTypeSelection::moveFocus(int step, bool wrap)
{
    const std::vector<FileTypeSelectionCell*> cells = m_dataSource.cells();
    if (cells.empty())
        return;
    int current = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]->hasFocus())
            current = static_cast<int>(i);
    }
    const int count = static_cast<int>(cells.size());
    int next = current < 0 ? (step > 0 ? 0 : count - 1) : current + step;
    next = wrap ? (next % count + count) % count : std::clamp(next, 0, count - 1);
    cells[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
    m_container->scrollArea()->ensureWidgetVisible(cells[static_cast<std::size_t>(next)], 0, 0);
}

void FileTypeSelection::jumpTo(const QString& typed)
{
    for (FileTypeSelectionCell* cell : m_dataSource.cells()) {
        if (cell->fileType().type.startsWith(typed, Qt::CaseInsensitive) ||
            cell->fileType().name.startsWith(typed, Qt::CaseInsensitive)) {
            cell->setFocus(Qt::OtherFocusReason);
            m_container->scrollArea()->ensureWidgetVisible(cell, 0, 0);
            return;
        }
    }
}

} // namespace vellumin
