// File names from outside as they are cleaned: the command line's output name and any handed-over
// name. A cleaned name never holds '/' or NUL, never starts with '.', and fits 255 bytes; a long name
// keeps its extension when it has a short one; a name that needs no cleaning is left as it is.
#include "tests/fuzz/FuzzSupport.h"

#include "app/core/File.h"
#include "cli/ConversionJob.h"

namespace {

void checkPlain(const QString& name, const QString& given)
{
    fuzz::check(!name.contains(QLatin1Char('/')), "a cleaned name holds a separator", given);
    fuzz::check(!name.contains(QChar(0)), "a cleaned name holds NUL", given);
    fuzz::check(!name.startsWith(QLatin1Char('.')), "a cleaned name is hidden", given);
    fuzz::check(name.toUtf8().size() <= 255, "a cleaned name is longer than 255 bytes", given);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString given = QString::fromUtf8(fuzz::bytes(data, size));
    const QString cleaned = vellumin::cleanFileName(given);
    checkPlain(cleaned, given);
    fuzz::check(vellumin::cleanFileName(cleaned) == cleaned, "cleaning a cleaned name changes it", given);
    const auto original = vellumin::FileName::split(given);
    const auto kept = vellumin::FileName::split(cleaned);
    // An extension of a few plain characters survives any shortening.
    const bool plainExtension = !original.extension.isEmpty() && original.extension.size() <= 16 &&
                                std::all_of(original.extension.begin(), original.extension.end(),
                                            [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
    if (plainExtension && !original.base.isEmpty() && !vellumin::cleanFileName(original.base).isEmpty())
        fuzz::check(kept.extension == original.extension, "cleaning lost the extension", given);
    checkPlain(vellumin::ConversionJob::cleanName(given), given);
    return 0;
}
