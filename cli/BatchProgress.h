#pragma once

#include "cli/ProgressSink.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace vellumin {

// A batch's progress on a terminal, redrawn on one line: an overall bar, done of total, and the files
// that are running with their phase and percentage.
class BatchProgress {
public:
    BatchProgress(std::FILE* stream, int total);
    ~BatchProgress();

    // The row of one running file; it leaves the line when the file's job has ended.
    std::unique_ptr<ProgressSink> row(const QString& label);
    // An input has ended (converted, failed or cancelled), whether it ever had a row or not.
    void ended();
    // Ends the line, so that what follows starts on a line of its own.
    void pause();

private:
    class Row;
    struct Running {
        QString label;
        QString phase;
        std::optional<double> percent;
    };

    void update(int id, const Running& running);
    void remove(int id);
    void draw(bool now);

    std::FILE* m_stream;
    int m_total;
    int m_ended = 0;
    int m_nextId = 0;
    std::map<int, Running> m_running;
    bool m_drawn = false;
    QElapsedTimer m_sinceDraw;
};

} // namespace vellumin
