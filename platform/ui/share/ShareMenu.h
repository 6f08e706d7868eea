#pragma once

#include <QMenu>
#include <QPointer>
#include <QUrl>

#include <functional>

namespace platform::ui {

// The desktop's share sheet: a menu beside the control that opened it, offering to open the item with
// another application, show it in its folder, put it on the clipboard, save a copy elsewhere or send
// it by email. It reports the chosen activity type once it closes ("" when it was dismissed), and it
// closes when the application stops being the active one.
class ShareMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr char kOpenWith[] = "open_with";
    static constexpr char kShowInFolder[] = "show_in_folder";
    static constexpr char kCopy[] = "copy";
    static constexpr char kSaveAs[] = "save_as";
    static constexpr char kEmail[] = "email";

    // Carries out one activity for the items; true when it was done.
    using Performer =
        std::function<bool(const QString& activity, const QList<QUrl>& items, const QString& subject, QWidget* parent)>;

    ShareMenu(QUrl item, QString subject, QWidget* parent);
    // Several items: Open With is left out, as an application is chosen for one file.
    ShareMenu(QList<QUrl> items, QString subject, QWidget* parent);
    ~ShareMenu() override;

    // Opens beside the anchor (below it when there is room); the menu deletes itself once closed.
    void present(QWidget* anchor);
    QAction* action(const QString& activity) const;

    // The menu on screen now, if any.
    static ShareMenu* presented();
    // Tests put their own performer in place of the desktop; null restores it.
    static void setPerformerForTesting(Performer performer);
    // What the desktop does for each activity.
    static bool perform(const QString& activity, const QList<QUrl>& items, const QString& subject, QWidget* parent);
    // The files or folders on the clipboard as a URI list, as file managers paste them.
    static void copyToClipboard(const QList<QUrl>& items);
    // A copy of a file or folder at target; never replaces what is there.
    static bool copyItem(const QString& source, const QString& target);

Q_SIGNALS:
    // Once, when the menu has closed: the activity type or "" and whether it was carried out.
    void finished(const QString& activity, bool completed);

private:
    void choose(const QString& activity);
    void finishOnce(const QString& activity, bool completed);

    QList<QUrl> m_items;
    QString m_subject;
    bool m_finished = false;
};

} // namespace platform::ui
