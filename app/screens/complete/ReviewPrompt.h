#pragma once

#include <QDateTime>
#include <QDialog>

namespace vellumin {

// The desktop's review request: a small dialog inviting a rating, whose button opens the store page.
// As on the phone, it shows at most three times in 365 days; the times are kept in the settings store.
class ReviewPrompt : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLimit = 3;
    static constexpr int kWindowDays = 365;

    // Shows the dialog unless the limit is reached; true when shown.
    static bool requestReview(QWidget* parent, const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The dialog on screen now, if any.
    static ReviewPrompt* presented();

    explicit ReviewPrompt(QWidget* parent);
};

} // namespace vellumin
