#include "app/core/LanguageTables.h"
#include "platform/ChromiumSetup.h"
#include "platform/ui/SharedGlContext.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <optional>

// Screen tests run inside a widgets application on the offscreen platform, as the window does.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // As the window does: Chromium's shared OpenGL context is made when Chromium is first needed.
    platform::ChromiumSetup::setBeforeFirstLoad(&platform::ui::SharedGlContext::ensure);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellumin"));
    // The screens are English unless a run asks for a language outright (screenshots, the
    // pseudo-language sweep): the developer's own locale must not change what the tests see.
    std::optional<vellumin::LanguageTables> languages;
    if (qEnvironmentVariableIsSet("VELLUMIN_LANGUAGE") || qEnvironmentVariableIntValue("VELLUMIN_PSEUDO_LANGUAGE") > 0)
        languages.emplace();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
