#pragma once

#include "app/screens/input/PickerDelegate.h"

#include <QObject>

namespace vellumin {

// Any file: a file dialog in the folder used last (home at first). Files dropped on the window or
// pasted enter through take() the same way.
class DocumentPicker : public QObject {
    Q_OBJECT
public:
    explicit DocumentPicker(DocumentPickerProtocol& delegate, QObject* parent = nullptr);
    void present();
    // Copies a local file into the store under its own name (a query is no part of it) and reports
    // it; anything else is ignored.
    void take(const QUrl& url);
    // Several files at once; one of them enters as take() does.
    void takeAll(const QList<QUrl>& urls);

    // The folder the next dialog opens in.
    static QString lastFolder();

private:
    DocumentPickerProtocol& m_delegate;
};

} // namespace vellumin
