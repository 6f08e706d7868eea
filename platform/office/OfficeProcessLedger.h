#pragma once

#include <QString>

namespace platform {

// Records the LibreOffice process groups this process started, one empty file per group id in a
// folder of its own, so that a later process can end what a killed one left running. Only groups
// found in the record are looked at, and only their members whose command line is LibreOffice's
// with our private profile (marker) are ended: never a process found by name, never the person's own
// LibreOffice.
class OfficeProcessLedger {
public:
    OfficeProcessLedger(QString folder, QString marker);

    void add(qint64 groupId);
    void remove(qint64 groupId);
    // Ends the members left of every recorded group and clears the record; how many were ended.
    // Call it before this process starts LibreOffice itself.
    int endLeftovers();

private:
    QString entry(qint64 groupId) const;

    QString m_folder;
    QByteArray m_marker;
};

} // namespace platform
