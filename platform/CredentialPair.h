#pragma once

#include <QString>

#include <optional>

namespace platform {

// The "user:password" pair of the conversion server: its rules, a fresh one, and the file that a
// server makes for itself and that the app on the same machine reads.
class CredentialPair {
public:
    static constexpr int kUserLength = 7;
    static constexpr int kPasswordLength = 16;
    // Shorter passwords are refused: 12 characters of a generated pair's alphabet are about 71 bits.
    static constexpr int kMinimumPasswordLength = 12;

    // Why the pair may not be used, or nothing when it may.
    static std::optional<QString> weakness(const QString& pair);
    // A new pair from the system's cryptographically safe generator: letters for the user, letters and
    // digits for the password, nothing that needs quoting in a settings file.
    static QString generate();

    // The pair in the file, or nothing with the reason in error.
    static std::optional<QString> readFile(const QString& path, QString* error);
    // Writes a new pair to path, which must not exist yet: the file is made readable by its owner
    // only from the moment it exists, and appears whole or not at all. The pair, or nothing with the
    // reason in error (an existing file is never replaced).
    static std::optional<QString> createFile(const QString& path, QString* error);
};

} // namespace platform
