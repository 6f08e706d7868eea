/*
 * Checks the lookup order of Localization::text: the table Localizable_Rezuvaz, then Localizable,
 * then the key itself. A small translator stands in for both tables and is installed only between
 * the first check and the end of the test.
 */
#include "app/core/Localization.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

using vellumin::Localization;

namespace {
// Stands in for compiled translation tables: one entry in each table.
class TwoTables : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QByteArray table(context);
        const QByteArray key(source);
        if (table == "Localizable_Rezuvaz" && key == "Convert")
            return QStringLiteral("Umwandeln");
        if (table == "Localizable" && (key == "Convert" || key == "Cancel"))
            return QStringLiteral("Default-") + QString::fromUtf8(key);
        // A null string tells Qt that this translator has no entry for the key.
        return {};
    }
    // The base class would answer true, as no translation file was loaded.
    bool isEmpty() const override { return false; }
};
} // namespace

TEST(LocalizationTest, FirstTableThenDefaultThenTheKey)
{
    EXPECT_EQ(Localization::text("Convert"), QStringLiteral("Convert"));
    TwoTables tables;
    QCoreApplication::installTranslator(&tables);
    // Both tables hold "Convert", so this shows which comes first; "Cancel" is only in the second.
    EXPECT_EQ(Localization::text("Convert"), QStringLiteral("Umwandeln"));
    EXPECT_EQ(Localization::text("Cancel"), QStringLiteral("Default-Cancel"));
    EXPECT_EQ(Localization::text("Other"), QStringLiteral("Other"));
    QCoreApplication::removeTranslator(&tables);
}
