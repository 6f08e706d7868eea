#include "app/screens/history/HistoryDataSource.h"

#include "app/core/File.h"
#include "app/core/LanguageTables.h"
#include "app/storage/LocalFileManager.h"

#include <QFileInfo>
#include <QLocale>
#include <QMimeData>

namespace vellumin {

void HistoryDataSource::setUrls(const QList<QUrl>& urls)
{
    beginResetModel();
    m_dataSource.clear();
    m_dataSource.reserve(size_t(urls.size()));
    for (const QUrl& url : urls) {
        // The file system says what is a folder: "Podcast v1.2" is one despite its dot.
        const bool folder = QFileInfo(url.toLocalFile()).isDir();
        const FileName name = folder ? FileName{url.fileName(), QString()} : FileName::of(url);
        HistoryItem item(url, folder);
        const QString component = url.fileName();
        // Worked out once here: rows are painted far more often than the folder is read.
        const QDateTime date = item.creationDate();
        m_dataSource.push_back({item, component, name.base.normalized(QString::NormalizationForm_C).toUcs4(), date,
                                LocalFileManager::fileSizeInMegabytes(url), name.extension,
                                item.isFolder() ? QString() : dateText(date)});
    }
    endResetModel();
}

int HistoryDataSource::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_dataSource.size());
}

QVariant HistoryDataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Entry& e = entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return e.name;
    case UrlRole: return e.item.url();
    case IsFolderRole: return e.item.isFolder();
    case ExtensionRole: return e.extension;
    case DateTextRole: return e.dateText;
    default: return {};
    }
}

Qt::ItemFlags HistoryDataSource::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (index.isValid() && !entry(index.row()).item.isFolder())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList HistoryDataSource::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* HistoryDataSource::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && !entry(index.row()).item.isFolder())
            urls << entry(index.row()).item.url();
    if (urls.isEmpty())
        return nullptr;
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    return mime.release(); // the drag takes it
}

Qt::DropActions HistoryDataSource::supportedDragActions() const
{
    // A file dragged out is copied: the folder tree keeps its own.
    return Qt::CopyAction;
}

QString HistoryDataSource::dateText(const QDateTime& date)
{
    // yyyy, the calendar year: the week-based year would put 30 December 2024 in 2025.
    if (!LanguageTables::translated())
        return QLocale().toString(date.date(), QStringLiteral("dd MMM yyyy"));
    // In another language the date is written as there, with the whole year.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return QLocale().toString(date.date(), format);
}

} // namespace vellumin
