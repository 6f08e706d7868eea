#include "platform/ChromiumSetup.h"
#include "platform/ui/SharedGlContext.h"

#include <QApplication>

#include <gtest/gtest.h>

// Screen tests run inside a widgets application on the offscreen platform, as the window does.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // As the window does: Chromium's shared OpenGL context is made when Chromium is first needed.
    platform::ChromiumSetup::setBeforeFirstLoad(&platform::ui::SharedGlContext::ensure);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellumin"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
