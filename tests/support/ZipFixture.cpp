/*
 * Writes archives with libzip and then changes finished ones byte by byte, to get contents that
 * disagree with their own headers. The two changing methods work in place on an existing file and
 * keep its length, so no offset in the archive moves.
 */
#include "tests/support/ZipFixture.h"

#include <QFile>

#include <sys/stat.h>
#include <zip.h>

bool ZipFixture::write(const QString& path, const std::vector<Entry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Entry& entry : entries) {
        // libzip doesn't copy this buffer and reads it only in zip_close, so entries has to stay
        // alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(), static_cast<zip_uint64_t>(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source only when the add succeeds; after a failure it
            // still has to be freed here.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        if (entry.symlink)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    return zip_close(archive) == 0;
}

bool ZipFixture::damageFirstEntry(const QString& path, const QByteArray& firstEntryData)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // Finds the data only if it was stored uncompressed; for a deflated entry the search normally
    // fails and the result is false.
    const qsizetype at = bytes.indexOf(firstEntryData);
    if (at < 0)
        return false;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

bool ZipFixture::declareSize(const QString& path, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // Writes the size at a fixed offset after each signature, lowest byte first: 1000 becomes E8
    // 03 00 00. It returns the number of headers changed, and zero for either kind makes the whole
    // call fail before the file is touched.
    const auto patch = [&](const char* signature, qsizetype offset) {
        int patched = 0;
        for (qsizetype at = bytes.indexOf(signature); at >= 0 && at + offset + 4 <= bytes.size();
             at = bytes.indexOf(signature, at + 4)) {
            for (int i = 0; i < 4; ++i)
                bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
            ++patched;
        }
        return patched;
    };
    if (patch("PK\x03\x04", 22) == 0 || patch("PK\x01\x02", 24) == 0)
        return false;
    file.seek(0);
    return file.write(bytes) == bytes.size();
}
