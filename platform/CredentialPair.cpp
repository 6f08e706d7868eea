/*
 * Generates, checks, reads and stores a credential pair. Reading and storing report failure
 * through the error text, which the caller must supply because it is written without a null test.
 * weakness() is the gate for a pair read from a file; createFile() publishes a generated pair by
 * writing a partial file and linking it to its final name.
 */
#include "platform/CredentialPair.h"

#include "platform/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
constexpr char kLettersAndDigits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// A pair file is one short line; anything much longer is not one.
constexpr qint64 kLargestFile = 4096;

// N counts the array's closing NUL, so the bound is N - 1: kLetters has N = 27 and gives indexes 0
// to 25.
template <size_t N>
QString randomText(const char (&alphabet)[N], int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(static_cast<quint32>(N - 1))]);
    return text;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// write() may take only part of the bytes, so the loop goes on from where it stopped; an
// interrupted call is repeated, and any other failure or a zero count ends it.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

std::optional<QString> CredentialPair::weakness(const QString& pair)
{
    // The first colon separates the parts, so a password may itself contain colons.
    const qsizetype colon = pair.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return QStringLiteral("the credential pair must have the form user:password");
    if (colon == 0)
        return QStringLiteral("the credential pair has no user name");
    // For "bob:secret" the colon is at 3 and the size is 10, which leaves 10 - 3 - 1 = 6
    // characters, fewer than 12, so the pair is refused.
    if (pair.size() - colon - 1 < kMinimumPasswordLength)
        return QStringLiteral("the credential pair's password is shorter than %1 characters").arg(kMinimumPasswordLength);
    if (std::any_of(pair.begin(), pair.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
        return QStringLiteral("the credential pair holds control characters");
    return std::nullopt;
}

QString CredentialPair::generate()
{
    return randomText(kLetters, kUserLength) + QLatin1Char(':') + randomText(kLettersAndDigits, kPasswordLength);
}

std::optional<QString> CredentialPair::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Checked before readAll(), so a large file is turned down without being loaded.
    if (file.size() > kLargestFile) {
        *error = QStringLiteral("%1 does not hold a credential pair").arg(path);
        return std::nullopt;
    }
    // Only the first line counts; trimming also drops a carriage return before the newline. An
    // empty file gives an empty text, which weakness() refuses for its missing colon.
    const QString pair = QString::fromUtf8(file.readAll()).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (const auto weak = weakness(pair)) {
        *error = QStringLiteral("%1: %2").arg(path, *weak);
        return std::nullopt;
    }
    return pair;
}

std::optional<QString> CredentialPair::createFile(const QString& path, QString* error)
{
    const QString pair = generate();
    const QByteArray target = QFile::encodeName(path);
    // Written under a name of this process's own and linked into place: a reader finds either no file
    // or the whole pair, and link() never replaces a file that appeared meanwhile.
    const QByteArray partial = target + ".new-" + QByteArray::number(::getpid());
    ::unlink(partial.constData());
    // O_EXCL insists on a new file, which is why a leftover of the same name is removed first. The
    // owner-only mode is given at creation, so there is no moment with wider access.
    FileDescriptor fd(::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (fd.get() < 0) {
        *error = QStringLiteral("cannot create %1: %2").arg(QFile::decodeName(partial), systemError(errno));
        return std::nullopt;
    }
    // The order matters: the bytes are written, flushed to disk and the descriptor closed, and
    // only if all three succeed is the file linked under its final name.
    const bool written = writeAll(fd.get(), pair.toUtf8() + '\n') && ::fsync(fd.get()) == 0 && fd.close();
    const int linked = written ? ::link(partial.constData(), target.constData()) : -1;
    // Saved at once, because the unlink that follows may change errno. It has a meaning only when
    // link() was tried, so the write failure is reported first.
    const int linkError = errno;
    ::unlink(partial.constData());
    if (!written) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return std::nullopt;
    }
    if (linked != 0) {
        *error = QStringLiteral("cannot create %1: %2").arg(path, systemError(linkError));
        return std::nullopt;
    }
    return pair;
}

} // namespace platform
