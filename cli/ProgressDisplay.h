#pragma once

#include "cli/ProgressSink.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <optional>

namespace vellumin {

// One job's progress on standard error: a redrawn bar on a terminal, plain lines otherwise.
class ProgressDisplay : public ProgressSink {
public:
    // A quiet display shows nothing.
    ProgressDisplay(std::FILE* stream, QString label, bool quiet = false);

    void phase(const QString& name) override;
    void percent(double value) override;
    void busy() override;
    // Ends the bar's line.
    void finish() override;

    static bool isTerminal(std::FILE* stream);

private:
    void draw();

    std::FILE* m_stream;
    bool m_quiet;
    bool m_terminal;
    QString m_label;
    QString m_phase;
    std::optional<double> m_percent;
    int m_spin = 0;
    int m_lastPrintedDecile = -1;
    bool m_drawn = false;
    QElapsedTimer m_sinceDraw;
};

} // namespace vellumin
