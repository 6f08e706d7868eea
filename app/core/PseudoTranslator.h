#pragma once

#include <QTranslator>

namespace vellumin {

// A made-up language for checking layouts: every text comes back 40 % longer, accented and in
// brackets, so that a cut end or a missing wrap shows at once. Placeholders and markup stay intact.
class PseudoTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override;
    bool isEmpty() const override { return false; }

    static QString lengthen(const QString& english);
};

} // namespace vellumin
