#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Writes small ZIP archives for tests with libzip, including damaged and hostile ones.
class ZipFixture {
public:
    struct Entry {
        QString name;
        QByteArray data;
        bool symlink = false;
        bool deflated = false;
    };
    // Stored (uncompressed) entries; true when written.
    static bool write(const QString& path, const std::vector<Entry>& entries);
    // Flips one byte of the first entry's data so that its CRC-32 no longer matches.
    static bool damageFirstEntry(const QString& path, const QByteArray& firstEntryData);
    // Rewrites every entry's declared uncompressed size, in its local and its central header.
    static bool declareSize(const QString& path, quint32 size);
};
