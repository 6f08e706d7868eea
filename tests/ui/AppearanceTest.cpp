/*
 * Checks the appearance switch and the colours that follow from it. Scheme and contrast are set
 * through static calls and the palette belongs to the application, so the fixture saves this
 * shared state before a test and puts it back after. Two tests set the appearance directly and
 * read the colours; the third goes through a settings file and also compares the application's
 * palette.
 */
#include "platform/ui/Appearance.h"
#include "platform/ui/Palette.h"

#include "tests/support/TempHome.h"

#include <QApplication>
#include <QPalette>

#include <functional>

using namespace platform::ui;

namespace {

// Puts back the appearance the run started in.
class AppearanceTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_scheme = Appearance::scheme();
        m_highContrast = Appearance::highContrast();
        m_palette = QApplication::palette();
        m_schemeVariable = qgetenv("VELLUMIN_COLOR_SCHEME");
        m_contrastVariable = qgetenv("VELLUMIN_HIGH_CONTRAST");
    }
    void TearDown() override
    {
        // The palette goes back after the scheme, so the saved one has the last word even if
        // setting the scheme changes it.
        Appearance::set(m_scheme, m_highContrast);
        QApplication::setPalette(m_palette);
        qputenv("VELLUMIN_COLOR_SCHEME", m_schemeVariable);
        qputenv("VELLUMIN_HIGH_CONTRAST", m_contrastVariable);
        TempHomeTest::TearDown();
    }

private:
    Appearance::Scheme m_scheme = Appearance::Scheme::light;
    bool m_highContrast = false;
    QPalette m_palette;
    QByteArray m_schemeVariable;
    QByteArray m_contrastVariable;
};

} // namespace

// Every text colour on every ground it is drawn on, in the two appearances that promise readable text.
TEST_F(AppearanceTest, EveryTextReadableOnItsGroundInDarkAndHighContrast)
{
    using Colour = std::function<QColor()>;
    // The colours are held as functions because the table is built once, before the loop picks an
    // appearance. Each call inside the loop then answers for the appearance set at that moment.
    const struct {
        const char* what;
        Colour text;
        Colour ground;
        qreal needed;
    } pairs[] = {
        {"body on the screen", Palette::darkText, Palette::white, 4.5},
        {"body on a box", Palette::darkText, Palette::lightBox, 4.5},
        {"grey detail on the screen", Palette::secondaryText, Palette::white, 4.5},
        {"grey detail on a box", Palette::secondaryText, Palette::lightBox, 4.5},
        {"state line on a box", Palette::readableSecondaryText, Palette::lightBox, 4.5},
        {"failure on a box", Palette::errorText, Palette::lightBox, 4.5},
        {"link on a box", Palette::linkBlue, Palette::lightBox, 4.5},
        {"destructive on a box", Palette::destructiveText, Palette::lightBox, 4.5},
        {"chosen row on the screen", Palette::accentText, Palette::white, 4.5},
        {"header title on the accent", Palette::onAccent, Palette::gradientStart, 4.5},
        {"button title on the accent's end", Palette::onAccent, Palette::gradientEnd, 4.5},
    };
    for (const auto& appearance : {std::pair{Appearance::Scheme::dark, false}, std::pair{Appearance::Scheme::light, true}}) {
        Appearance::set(appearance.first, appearance.second);
        // EXPECT rather than ASSERT lets one run report every pair that falls short.
        for (const auto& pair : pairs)
            EXPECT_GE(Palette::contrast(pair.text(), pair.ground()), pair.needed)
                << pair.what << (Appearance::isDark() ? " in dark" : " in high contrast");
    }
}

TEST_F(AppearanceTest, LightStaysTheProductsOwnAndDarkInvertsIt)
{
    Appearance::set(Appearance::Scheme::light, false);
    // By the WCAG formula this grey on white reaches only about 2.8 to 1, so plain light could not
    // pass the 4.5 asked for above.
    EXPECT_EQ(Palette::secondaryText(), QColor(0x9A, 0x99, 0xA2));
    EXPECT_EQ(Palette::onAccent(), QColor(Qt::white));
    EXPECT_EQ(Palette::white(), QColor(Qt::white));
    Appearance::set(Appearance::Scheme::dark, false);
    EXPECT_EQ(Palette::white(), QColor(0x23, 0x23, 0x26)) << "the text colour becomes the ground";
    EXPECT_EQ(Palette::accent(), QColor(0x02, 0xE2, 0xB7)) << "the accent stays";
    // The top of the contrast scale: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_DOUBLE_EQ(Palette::contrast(QColor(Qt::white), QColor(Qt::black)), 21.0);
}

// The deployment's choice wins over the desktop's and sets the palette Qt's own widgets draw with.
TEST_F(AppearanceTest, SettingsChooseTheAppearanceAndTheApplicationPalette)
{
    // The first case leaves highContrast out and expects false; the last spells Light with a
    // capital and expects it to be understood.
    const struct {
        const char* ini;
        Appearance::Scheme scheme;
        bool highContrast;
    } cases[] = {
        {"[appearance]\ncolorScheme=dark\n", Appearance::Scheme::dark, false},
        {"[appearance]\ncolorScheme=light\nhighContrast=true\n", Appearance::Scheme::light, true},
        {"[appearance]\ncolorScheme=Light\nhighContrast=false\n", Appearance::Scheme::light, false},
    };
    // Cleared so that a value inherited from the shell cannot decide the outcome in place of the
    // file.
    qunsetenv("VELLUMIN_COLOR_SCHEME");
    qunsetenv("VELLUMIN_HIGH_CONTRAST");
    for (const auto& c : cases) {
        writeConfig(QString::fromLatin1(c.ini));
        Appearance::applyFromSettings();
        EXPECT_EQ(Appearance::scheme(), c.scheme) << c.ini;
        EXPECT_EQ(Appearance::highContrast(), c.highContrast) << c.ini;
        // white() is the current ground, not a fixed white, so the same comparison holds for the
        // dark case too.
        EXPECT_EQ(QApplication::palette().color(QPalette::Base), Palette::white()) << c.ini;
        EXPECT_EQ(QApplication::palette().color(QPalette::Text), Palette::darkText()) << c.ini;
    }
}
