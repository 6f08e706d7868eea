/*
 * Creates the Chromium printer through a function looked up by name in a module loaded at run
 * time, and prepares the sandbox setting in the environment. make gives nullptr when the
 * application is not a graphical one or the lookup yields no function.
 */
#include "platform/pdf/HtmlPdfPrinting.h"

#include "platform/ChromiumSetup.h"
#include "platform/EngineModules.h"

#include <QCoreApplication>

#include <unistd.h>

namespace platform {

std::unique_ptr<HtmlPdfPrinting> HtmlPdfPrinting::make()
{
    // Chromium draws through Qt's graphical application; loaded into any other, it crashes.
    if (!QCoreApplication::instance() || !QCoreApplication::instance()->inherits("QGuiApplication"))
        return nullptr;
    ChromiumSetup::beforeLoad();
    const auto entry = EngineModules::entry<std::unique_ptr<HtmlPdfPrinting> (*)()>(QStringLiteral(VELLUMIN_PAGES_MODULE),
                                                                                   "vellumin_make_html_printer");
    return entry ? entry() : nullptr;
}

void HtmlPdfPrinting::prepareEnvironment()
{
    // A value that is already set is kept, whatever it says.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace platform
