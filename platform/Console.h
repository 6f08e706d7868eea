#pragma once

#include <QString>

namespace platform {

// The debug console: single plain diagnostic lines. They go to standard error so that standard output
// stays free for what a command prints as its result; a front end may silence them.
class Console {
public:
    static void line(const QString& text);
    static void setEnabled(bool enabled);
};

} // namespace platform
