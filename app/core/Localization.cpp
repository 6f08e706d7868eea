#include "app/core/Localization.h"

#include <QCoreApplication>

namespace vellumin {

QString Localization::text(const char* englishText)
{
    const QString first = QCoreApplication::translate("Localizable_Rezuvaz", englishText);
    if (first != QString::fromUtf8(englishText))
        return first;
    return QCoreApplication::translate("Localizable", englishText);
}

QString Localization::text(const QString& englishText)
{
    return text(englishText.toUtf8().constData());
}

} // namespace vellumin
