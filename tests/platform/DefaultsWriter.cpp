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
        // And a counter that both processes raise by reading and writing it back.
        const bool raised = store->update(QStringLiteral("counter"), [](const std::optional<platform::UserDefaults::Value>& value) {
            const qint64 current = value && std::holds_alternative<qint64>(*value) ? std::get<qint64>(*value) : 0;
            return std::optional<platform::UserDefaults::Value>(current + 1);
        });
        if (!raised)
            return 5;
    }
    return 0;
}
