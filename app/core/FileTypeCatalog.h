#pragma once

#include "app/core/File.h"
#include "app/core/FileType.h"
#include "app/core/UnconvertableType.h"

#include <vector>

namespace vellumin {

// The built-in output-type catalog and the input-type catalog shipped with the application.
class FileTypeCatalog {
public:
    // The built-in output catalog as stored: one JSON text.
    static QByteArray builtInOutputTypesJson();
    static std::vector<FileType> builtInOutputTypes();
    // The pairs the shipped catalog refuses: what holds until the remote configuration has been fetched.
    static std::vector<UnconvertableType> builtInUnconvertableTypes();
    // Read once per process from the resource "InputType.json"; empty when missing or undecodable.
    static const std::vector<FileType>& inputTypes();
    // Looks an extension up in inputTypes, letter case counting.
    static std::optional<FileType> inputType(const QString& extension);
    // The input type of a named file: the catalog's entry for its extension, else a type named after
    // the extension ("file" when there is none).
    static FileType inputTypeFor(const FileName& name);
};

} // namespace vellumin
