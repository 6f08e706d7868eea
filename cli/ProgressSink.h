#pragma once

#include <QString>

namespace vellumin {

// Where one job tells how far it has come: a bar of its own, or its row of a batch.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void phase(const QString& name) = 0;
    virtual void percent(double value) = 0;
    // Work goes on without a known percentage.
    virtual void busy() = 0;
    // The job has ended.
    virtual void finish() = 0;
};

} // namespace vellumin
