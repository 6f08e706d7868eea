#pragma once

#include <QString>

namespace vellumin {

// Names that people and tags give files, made fit for a file in the store.
class FileNameCleaner {
public:
    // Drops every . [ ] { } ? < > ! @ # $ % ^ & : ; * and double quote, and both path separators (a
    // name must never lead into another folder).
    static QString removeReservedCharacters(const QString& name);
};

} // namespace vellumin
