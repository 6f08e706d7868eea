#pragma once

#include <QString>

namespace platform {

// The machine's model name as its maker gives it (the firmware's product name), else the host name.
class DeviceModel {
public:
    static QString name();
    // The operating system's version text.
    static QString osVersion();
};

} // namespace platform
