#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace vellumin {

// The pieces the output screens share: the light rounded box and the accent text button.
class OutputParts {
public:
    static QWidget* box(QWidget* parent, const QString& name);
    static QPushButton* textButton(QWidget* parent, const QString& text, const QString& identifier);
};

} // namespace vellumin
