// Writes keys into a user-defaults store from a process of its own, for the two-process test.
// usage: defaults_writer STORE PREFIX COUNT
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    auto store = platform::UserDefaults::open(args[1]);
    if (!store)
        return 3;
    const QString& prefix = args[2];
    const int count = args[3].toInt();
    for (int i = 0; i < count; ++i) {
        // One private key per write and one key that both processes fight over.
        if (!store->set(prefix + QString::number(i), qint64(i)) ||
            !store->set(QStringLiteral("shared"), prefix + QString::number(i)))
            return 4;
    }
    return 0;
}
