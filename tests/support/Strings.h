#pragma once

#include <QStringList>

#include <initializer_list>

// Lists of expected texts, written plainly.
inline QStringList strings(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}
