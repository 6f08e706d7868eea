#include "platform/FilePlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

// True when text ends in "-" and one numeric character (any script's digits and numerals).
bool endsWithHyphenAndNumber(const QString& text)
{
    const QList<uint> codePoints = text.toUcs4();
    const qsizetype n = codePoints.size();
    return n >= 2 && codePoints[n - 2] == '-' && QChar::isNumber(static_cast<char32_t>(codePoints[n - 1]));
}

QString withoutLastCodePoint(const QString& text, int count)
{
    QList<uint> codePoints = text.toUcs4();
    codePoints.resize(std::max<qsizetype>(0, codePoints.size() - count));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), codePoints.size());
}

QString fileNameOf(const QString& base, const QString& extension)
{
    return extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
}

// base + suffix + "." + extension, with base shortened by whole characters until the name fits the
// file system's limit: a name that fits only without "-1" would otherwise be taken once and never again.
QString fittingNameOf(const QString& base, const QString& suffix, const QString& extension)
{
    constexpr qsizetype kNameMax = NAME_MAX;
    QString shortened = base;
    QString name = fileNameOf(shortened + suffix, extension);
    while (QFile::encodeName(name).size() > kNameMax && !shortened.isEmpty()) {
        shortened = withoutLastCodePoint(shortened, 1);
        name = fileNameOf(shortened + suffix, extension);
    }
    return name;
}

bool itemExists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Moves without ever replacing what is at the destination.
bool moveWithoutReplacing(const QString& from, const QString& to)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                       RENAME_NOREPLACE) == 0;
}

// Copies the rest of in into out in the kernel: a shared extent where the file system clones
// (the result is still a file of its own), copy_file_range otherwise; read and write where neither
// works between these two files.
bool copyContents(int in, int out)
{
    if (::ioctl(out, FICLONE, in) == 0)
        return true;
    bool kernelCopies = true;
    while (kernelCopies) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (copied == 0)
            return true;
        if (copied < 0) {
            if (errno == EINTR)
                continue;
            // Nothing was copied yet when the call itself is refused for this pair of files.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EPERM)
                return false;
            kernelCopies = false;
        }
    }
    std::vector<char> buffer(1 << 20);
    while (true) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno != EINTR)
                return false;
            done += std::max<ssize_t>(put, 0);
        }
    }
}

// A copy of source in folder under a hidden name of its own, with the source's permissions.
std::unique_ptr<QTemporaryFile> stagedCopy(const QString& source, const QString& folder)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return nullptr;
    auto out = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.placing-XXXXXX"));
    if (!out->open())
        return nullptr;
    if (!copyContents(in.handle(), out->handle()))
        return nullptr;
    out->setPermissions(in.permissions());
    out->close();
    return out;
}

} // namespace

QString FilePlacement::fittingName(const QString& base, const QString& suffix, const QString& extension)
{
    return fittingNameOf(base, suffix, extension);
}

bool FilePlacement::exists(const QString& path)
{
    return itemExists(path);
}

std::optional<QString> FilePlacement::place(Mode mode, const QString& source, const QString& folder, QString baseName,
                                            const QString& extension, int counter, bool firstTry)
{
    // The folder may have gone since start-up (removed in a file manager): a result still finds its place.
    QDir().mkpath(folder);
    // A copy is made under a hidden name first and then moved into place like a move: another process
    // may take the free name between the look and the move, and is never overwritten.
    std::unique_ptr<QTemporaryFile> staged;
    QString from = source;
    if (mode == Mode::copy) {
        staged = stagedCopy(from, folder);
        if (!staged)
            return std::nullopt;
        from = staged->fileName();
    }
    while (true) {
        const QString suffix = firstTry ? QString() : QLatin1Char('-') + QString::number(counter);
        const QString candidate = folder + QLatin1Char('/') + fittingNameOf(baseName, suffix, extension);
        if (!itemExists(candidate)) {
            if (moveWithoutReplacing(from, candidate)) {
                if (staged)
                    staged->setAutoRemove(false);
                return candidate;
            }
            if (errno != EEXIST) // taken meanwhile is the one failure that tries the next name
                return std::nullopt;
        }
        if (endsWithHyphenAndNumber(baseName))
            baseName = withoutLastCodePoint(baseName, 2);
        counter = (firstTry ? 0 : counter) + 1;
        firstTry = false;
    }
}

} // namespace platform
