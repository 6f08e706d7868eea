/*
 * Writes a job's progress in one of two styles, chosen at construction: a terminal gets one line
 * redrawn in place, any other stream gets a new line per phase and per change of tenth. phase(),
 * percent() and busy() update the state that draw() renders, and finish() moves off the drawn
 * line.
 */
#include "cli/ProgressDisplay.h"

#include <algorithm>
#include <unistd.h>

namespace vellumin {

namespace {
constexpr int kBarWidth = 24;
const char kSpinner[] = {'|', '/', '-', '\\'};
} // namespace

ProgressDisplay::ProgressDisplay(std::FILE* stream, QString label, bool quiet)
    : m_stream(stream)
    , m_quiet(quiet)
    , m_terminal(isTerminal(stream))
    , m_label(std::move(label))
{
    m_sinceDraw.start();
}

bool ProgressDisplay::isTerminal(std::FILE* stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

void ProgressDisplay::phase(const QString& name)
{
    if (m_quiet)
        return;
    // Repeating the current name must not reset the percentage or print the phase line again.
    if (name == m_phase)
        return;
    m_phase = name;
    m_percent.reset();
    m_lastPrintedDecile = -1;
    if (!m_terminal) {
        std::fprintf(m_stream, "%s: %s\n", m_label.toLocal8Bit().constData(), name.toLocal8Bit().constData());
        std::fflush(m_stream);
        return;
    }
    draw();
}

void ProgressDisplay::percent(double value)
{
    if (m_quiet)
        return;
    m_percent = std::clamp(value, 0.0, 100.0);
    if (!m_terminal) {
        // Rounds down to a tenth: 37.5 gives 3 and prints 30%, and the next line waits until the
        // value reaches 40 or falls below 30.
        const int decile = static_cast<int>(*m_percent / 10);
        if (decile != m_lastPrintedDecile) {
            m_lastPrintedDecile = decile;
            std::fprintf(m_stream, "%s: %s %d%%\n", m_label.toLocal8Bit().constData(), m_phase.toLocal8Bit().constData(),
                         decile * 10);
            std::fflush(m_stream);
        }
        return;
    }
    // Limits redraws to one per 50 ms or so, but 100 is drawn at once so the bar does not stop
    // short.
    if (m_sinceDraw.elapsed() > 50 || *m_percent >= 100)
        draw();
}

void ProgressDisplay::busy()
{
    if (m_quiet)
        return;
    m_percent.reset();
    ++m_spin;
    if (m_terminal)
        draw();
}

void ProgressDisplay::draw()
{
    m_sinceDraw.restart();
    QString bar;
    if (m_percent) {
        // Rounds down, so 50 fills 12 of 24 cells and the last cell fills only at 100.
        const int filled = static_cast<int>(*m_percent / 100 * kBarWidth);
        bar = QStringLiteral("[") + QString(filled, QLatin1Char('#')) + QString(kBarWidth - filled, QLatin1Char('.')) +
              QStringLiteral("] %1%").arg(static_cast<int>(*m_percent), 3);
    } else {
        bar = QStringLiteral("[") + QString(kBarWidth, QLatin1Char(' ')) + QStringLiteral("]  ") +
              QLatin1Char(kSpinner[m_spin % 4]) + QLatin1Char(' ');
    }
    // Returns to column one and erases the line first, so a shorter text leaves no remains of a
    // longer one.
    std::fprintf(m_stream, "\r\033[K%s %s  %s", bar.toLocal8Bit().constData(), m_phase.toLocal8Bit().constData(),
                 m_label.toLocal8Bit().constData());
    std::fflush(m_stream);
    m_drawn = true;
}

void ProgressDisplay::finish()
{
    if (m_terminal && m_drawn) {
        std::fputc('\n', m_stream);
        std::fflush(m_stream);
    }
    m_drawn = false;
}

} // namespace vellumin
