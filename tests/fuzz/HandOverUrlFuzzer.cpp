// Files and addresses handed over by zerazoz and the file manager: the argument read as an address or
// a path, refused or given a place in the shared container. The place is a plain file directly in the
// container, under a cleaned name, and the record that names it reads back as the same address.
#include "tests/fuzz/FuzzSupport.h"

#include "app/core/File.h"
#include "handoff/ShareFileManager.h"
#include "handoff/ShareObject.h"

#include <QDir>
#include <QFileInfo>

using vellumin::ShareFileManager;

namespace {

QString container;

void checkCleanName(const QString& name)
{
    fuzz::check(!name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && !name.startsWith(QLatin1Char('.')) &&
                    name.toUtf8().size() <= 255,
                "a handed-over name is not a plain file name", name);
}

void handOver(const QUrl& url)
{
    (void)ShareFileManager::handOverRefusal(url);
    checkCleanName(vellumin::cleanFileName(url.fileName(QUrl::FullyDecoded)));
    (void)vellumin::FileName::of(url);
    // A local file would be copied: only addresses are given their place here.
    if (url.isLocalFile() || ShareFileManager::handOverRefusal(url))
        return;
    const auto place = ShareFileManager::storeInSharedContainer(url);
    if (!place)
        return;
    fuzz::check(place->isLocalFile(), "an address was given a place that is no file", place->toString());
    const QFileInfo file(place->toLocalFile());
    fuzz::check(file.absolutePath() == container, "an address was given a place outside the container", file.filePath());
    checkCleanName(file.fileName());
    const vellumin::ShareObject record{place->isLocalFile(), QString::fromUtf8(place->toEncoded())};
    const auto stored = vellumin::ShareObject::decode(record.encode());
    fuzz::check(stored && *stored == record, "the record of a handed-over address changes when stored", record.urlString);
    const QUrl read(stored->urlString, QUrl::StrictMode);
    fuzz::check(read.isValid() && read.toLocalFile() == place->toLocalFile(),
                "the record of a handed-over address does not read back", record.urlString);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    const QString root = fuzz::scratchFolder();
    container = root + QStringLiteral("/container");
    qputenv("VELLUMIN_HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("VELLUMIN_GROUP_HOME", QFile::encodeName(container));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString argument = QString::fromUtf8(fuzz::bytes(data, size));
    handOver(QUrl(argument, QUrl::StrictMode));
    handOver(QUrl(argument, QUrl::TolerantMode));
    handOver(QUrl::fromLocalFile(argument));
    return 0;
}
