#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;

namespace platform::ui {
class FittedLabel;
}

namespace vellumin {

class FileTypeView;

// One file of a batch: its badge and name and, where the screen shows it, its state in words and
// its progress. A screen reader hears the name and the state as one.
class BatchFileRow : public QWidget {
    Q_OBJECT
public:
    enum class Tone { normal, done, failed };

    BatchFileRow(const QString& name, const QString& type, QWidget* parent = nullptr);

    // The state in words; a percentage shows the bar, nothing hides it.
    void setStatus(const QString& text, Tone tone = Tone::normal, std::optional<double> percent = std::nullopt);

    platform::ui::FittedLabel* nameLabel() const { return m_name; }
    QLabel* statusLabel() const { return m_status; }
    QProgressBar* progressBar() const { return m_progress; }

private:
    void updateSpokenName();

    FileTypeView* m_badge = nullptr;
    platform::ui::FittedLabel* m_name = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};

} // namespace vellumin
