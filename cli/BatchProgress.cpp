/*
 * Keeps one terminal line up to date for several running conversions. Each Row copies its state
 * into m_running under its own id, and draw() builds the whole line anew from that map and
 * m_ended. Changes within a row are drawn only when 80 ms have passed since the last drawing,
 * while the end of a row or an input is drawn at once. A Row refers back to its BatchProgress, so
 * it has to be gone first.
 */
#include "cli/BatchProgress.h"

#include <QStringList>

#include <algorithm>

#include <sys/ioctl.h>
#include <unistd.h>

namespace vellumin {

namespace {

constexpr int kBarWidth = 20;

int terminalWidth(std::FILE* stream)
{
    winsize size{};
    // The call fails when the stream is no terminal; 80 is used then, and for a width of 20 or
    // less.
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 20)
        return size.ws_col;
    return 80;
}

} // namespace

class BatchProgress::Row : public ProgressSink {
public:
    Row(BatchProgress& batch, int id, QString label)
        : m_batch(batch)
        , m_id(id)
    {
        m_state.label = std::move(label);
        m_batch.update(m_id, m_state);
    }
    ~Row() override { finish(); }

    void phase(const QString& name) override
    {
        // The same phase again keeps its percentage; a new one clears it, since the number
        // measured the phase before.
        if (name == m_state.phase)
            return;
        m_state.phase = name;
        m_state.percent.reset();
        m_batch.update(m_id, m_state);
    }
    void percent(double value) override
    {
        m_state.percent = std::clamp(value, 0.0, 100.0);
        m_batch.update(m_id, m_state);
    }
    void busy() override
    {
        m_state.percent.reset();
        m_batch.update(m_id, m_state);
    }
    void finish() override
    {
        // The destructor calls finish() too; the flag keeps the row from being removed and the
        // line redrawn twice.
        if (m_finished)
            return;
        m_finished = true;
        m_batch.remove(m_id);
    }

private:
    BatchProgress& m_batch;
    int m_id;
    Running m_state;
    bool m_finished = false;
};

BatchProgress::BatchProgress(std::FILE* stream, int total)
    : m_stream(stream)
    , m_total(total)
{
    // Has to come before the first draw(), which reads the elapsed time.
    m_sinceDraw.start();
}

BatchProgress::~BatchProgress()
{
    pause();
}

std::unique_ptr<ProgressSink> BatchProgress::row(const QString& label)
{
    return std::make_unique<Row>(*this, m_nextId++, label);
}

void BatchProgress::ended()
{
    ++m_ended;
    draw(true);
}

void BatchProgress::pause()
{
    if (!m_drawn)
        return;
    std::fputs("\r\033[K", m_stream);
    std::fflush(m_stream);
    m_drawn = false;
}

void BatchProgress::update(int id, const Running& running)
{
    m_running[id] = running;
    draw(false);
}

void BatchProgress::remove(int id)
{
    m_running.erase(id);
    draw(true);
}

void BatchProgress::draw(bool now)
{
    if (!now && m_sinceDraw.elapsed() < 80)
        return;
    m_sinceDraw.restart();
    // Files that are running count by their percentage; those without one count as begun.
    double done = m_ended;
    for (const auto& [id, running] : m_running)
        done += running.percent.value_or(0) / 100;
    // With 4 files, 1 ended and another at 50 percent, done is 1.5, and 7.5 of the 20 cells are
    // cut to 7.
    const int filled = m_total > 0 ? std::clamp(static_cast<int>(done / m_total * kBarWidth), 0, kBarWidth) : 0;
    QString line = QStringLiteral("[") + QString(filled, QLatin1Char('#')) + QString(kBarWidth - filled, QLatin1Char('.')) +
                   QStringLiteral("] %1/%2").arg(m_ended).arg(m_total);
    QStringList rows;
    for (const auto& [id, running] : m_running) {
        QString row = running.label + QLatin1Char(' ') + running.phase;
        if (running.percent)
            row += QStringLiteral(" %1%").arg(static_cast<int>(*running.percent));
        rows << row;
    }
    if (!rows.isEmpty())
        line += QStringLiteral("  ") + rows.join(QStringLiteral(" · "));
    // One column stays free: the carriage return and the erase reach only the cursor's row, so a
    // wrapped line would leave its upper part behind.
    const int width = terminalWidth(m_stream) - 1;
    if (line.size() > width)
        line = line.left(width - 1) + QChar(0x2026);
    std::fprintf(m_stream, "\r\033[K%s", line.toLocal8Bit().constData());
    std::fflush(m_stream);
    m_drawn = true;
}

} // namespace vellumin
