// The server's decoding of a request for a conversion, fed any body. What it accepts must be what a
// job may be made of, and must come back the same through the app's own way of writing a form.
#include "tests/fuzz/FuzzSupport.h"

#include "app/core/LanguageTables.h"
#include "server/ConversionForm.h"

#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Letters and digits of ASCII, 1 to 16 of them: a type becomes part of a file name and a log line.
bool isType(const QString& type)
{
    return !type.isEmpty() && type.size() <= 16 && std::all_of(type.begin(), type.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

// As the app writes its form: keys in order, keys and values percent-escaped.
QByteArray appForm(std::vector<std::pair<QString, QString>> fields)
{
    std::sort(fields.begin(), fields.end());
    QList<QByteArray> parts;
    for (const auto& [key, value] : fields)
        parts << QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    return parts.join('&');
}

QString describe(const server::ConversionForm& form)
{
    return QStringList{form.inputType, form.outputType, form.url, QString::number(form.inputSize), form.language}.join(
        QStringLiteral(" | "));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    QString refusal;
    const auto form = server::ConversionForm::parse(body, &refusal);
    if (!form) {
        static const QStringList kRefusals = {
            QStringLiteral("missing field input_filetype"), QStringLiteral("missing field output_filetype"),
            QStringLiteral("missing field url"), QStringLiteral("input_filetype is not a file type"),
            QStringLiteral("output_filetype is not a file type")};
        fuzz::check(kRefusals.contains(refusal), "a refusal the client cannot tell apart", refusal);
        return 0;
    }
    fuzz::check(isType(form->inputType) && isType(form->outputType), "a type that is not letters and digits",
                describe(*form));
    fuzz::check(!form->url.isEmpty(), "a job without an address");
    fuzz::check(form->language == QLatin1String("en") || vellumin::LanguageTables::shipped().contains(form->language),
                "a language without a table", form->language);

    // The app's writing of the decoded fields decodes to the same fields.
    const QByteArray again = appForm({{QStringLiteral("input_filetype"), form->inputType},
                                      {QStringLiteral("output_filetype"), form->outputType},
                                      {QStringLiteral("url"), form->url},
                                      {QStringLiteral("filesize"), QString::number(form->inputSize)},
                                      {QStringLiteral("language"), form->language}});
    QString second;
    const auto reparsed = server::ConversionForm::parse(again, &second);
    fuzz::check(bool(reparsed), "the app's form of accepted fields is refused", second);
    fuzz::check(describe(*reparsed) == describe(*form), "the app's form of the fields decodes to others",
                describe(*form) + QStringLiteral("\n") + describe(*reparsed));
    return 0;
}
