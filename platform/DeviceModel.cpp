/*
 * Reads at most 256 bytes of the product name the kernel exposes; a missing, unreadable or blank
 * entry leads to the host name instead.
 */
#include "platform/DeviceModel.h"

#include <QFile>
#include <QSysInfo>

namespace platform {

QString DeviceModel::name()
{
    QFile product(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (product.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(product.read(256)).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QSysInfo::machineHostName();
}

QString DeviceModel::osVersion()
{
    return QSysInfo::productVersion();
}

} // namespace platform
