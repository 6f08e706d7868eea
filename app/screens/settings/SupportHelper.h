#pragma once

#include "app/core/ConvertHistory.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace vellumin {

// A page of the support site or the file-type reference site.
struct SupportPage {
    enum class Kind { privacy, terms, help, contact, convertFromWeb, fromComputer, anotherApp, fileExtension };
    Kind kind;
    QString extension; // only for fileExtension

    static SupportPage fileExtension(const QString& extension) { return {Kind::fileExtension, extension}; }
};

// A prepared request for the web page screen.
struct WebRequest {
    QUrl url;
    bool isPost = false;
    QByteArray contentType; // only for a POST
    QByteArray body;
    int timeoutSeconds = 60;
};

// Knows the support addresses and how each page opens: in the system browser, or as a request for
// the web page screen (the help and contact pages as a form that describes this installation).
class SupportHelper {
public:
    // Nothing when the text does not form a URL.
    static std::optional<QUrl> address(const SupportPage& page);
    // System-browser pages go to the browser and the completion is not called; the others are handed
    // to the completion at once. An address that is not a URL does nothing.
    static void openSupportPage(const SupportPage& page, const std::function<void(const WebRequest&)>& completion = {});

    // The product name lower-cased, spaces as "-".
    static QString productPath();
    // The form of the help and contact requests.
    static QByteArray formBody();
    // The five newest history entries, newest first, one usage line each.
    static QString usageSummary(std::vector<ConvertHistory> history);
    // Query-safe percent-encoding that also escapes :#[]@!$&'()*+,;=
    static QByteArray formEncode(const QString& text);
};

} // namespace vellumin
