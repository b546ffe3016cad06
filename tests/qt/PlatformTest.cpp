// What the backend decides without a window: the keys the forms handle, the
// faces and sizes of the design's fonts, and the choice of display.
#include "Display.h"
#include "Fonts.h"
#include "Keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<TKey> expected;
};

TEST(KeyMapping, RoutesTheKeysTheFormsHandle)
{
    const KeyCase cases[] = {
        {Qt::Key_Q, Qt::AltModifier, TKey{.Code = TKey::Letter, .Ch = 'Q', .Alt = true}},
        {Qt::Key_Q, Qt::NoModifier, TKey{.Code = TKey::Letter, .Ch = 'Q'}},
        {Qt::Key_N, Qt::ShiftModifier, TKey{.Code = TKey::Letter, .Ch = 'N'}},
        {Qt::Key_Return, Qt::NoModifier, TKey{.Code = TKey::Enter}},
        {Qt::Key_Enter, Qt::KeypadModifier, TKey{.Code = TKey::Enter}},
        {Qt::Key_Tab, Qt::NoModifier, TKey{.Code = TKey::Tab}},
        {Qt::Key_Tab, Qt::ShiftModifier, TKey{.Code = TKey::BackTab}},
        {Qt::Key_Backtab, Qt::ShiftModifier, TKey{.Code = TKey::BackTab}},
        {Qt::Key_Space, Qt::NoModifier, TKey{.Code = TKey::Space}},
        {Qt::Key_Escape, Qt::NoModifier, TKey{.Code = TKey::Escape}},
        {Qt::Key_Q, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Return, Qt::AltModifier, std::nullopt},
        {Qt::Key_F1, Qt::NoModifier, std::nullopt},
        {Qt::Key_5, Qt::NoModifier, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        const auto key = qtforms::ToFormKey(c.key, c.modifiers);
        ASSERT_EQ(key.has_value(), c.expected.has_value()) << std::hex << c.key;
        if (key) {
            EXPECT_EQ(key->Code, c.expected->Code) << std::hex << c.key;
            EXPECT_EQ(key->Ch, c.expected->Ch) << std::hex << c.key;
            EXPECT_EQ(key->Alt, c.expected->Alt) << std::hex << c.key;
        }
    }
}

struct FontCase {
    TFont font;
    const char* text;
    int width;
    int height;
};

TEST(Fonts, DesignSizesMatchTheirLayoutBoxes)
{
    qtforms::LoadEmbeddedFonts();
    const FontCase cases[] = {
        {TFont{}, "Voulez vous vraiment quitter ?", 142, 13},
        {TFont{}, ">> choisissez un autre <<", 120, 13},
        {TFont{.Height = 16}, "gagnent.", 63, 20},
        {TFont{.Height = 16}, "Les ", 30, 20},
        {TFont{.Height = 13}, "Les ", 25, 16},
        {TFont{.Height = 32}, "=", 19, 36},
    };
    for (const FontCase& c : cases) {
        const QSize size = qtforms::TextSize(QString::fromUtf8(c.text), qtforms::ToDrawFont(c.font));
        EXPECT_EQ(size, QSize(c.width, c.height)) << c.text << " at " << c.font.Height;
    }
    const qtforms::DrawFont bold = qtforms::ToDrawFont(TFont{.Bold = true});
    EXPECT_TRUE(bold.overstrike) << "the bitmap face is made bold by over-striking";
    EXPECT_EQ(qtforms::TextSize("Le segment est plein !", bold), QSize(126, 13));
    EXPECT_EQ(qtforms::TextSize("Joueur en", bold), QSize(57, 13));
}

// Sets environment variables for one test and puts them back afterwards.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            setenv(name, value, 1);
    }
    ~Environment()
    {
        for (const auto& [name, value] : saved_)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(Display, SaysWhyNoDisplayCanBeUsed)
{
    {
        Environment env({});
        EXPECT_EQ(qtforms::PrepareDisplay(), "ni DISPLAY ni WAYLAND_DISPLAY n'est défini");
    }
    {
        Environment env({{"WAYLAND_DISPLAY", "wayland-0"}});
        EXPECT_EQ(qtforms::PrepareDisplay(),
                  "session Wayland sans XWayland (DISPLAY n'est pas défini) ; pour jouer sans XWayland, lancez "
                  "QT_QPA_PLATFORM=wayland quarvel, avec le paquet qt6-wayland installé");
    }
    {
        Environment env({{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}});
        EXPECT_EQ(qtforms::PrepareDisplay(), std::nullopt) << "the way out the line above names";
    }
    {
        Environment env({{"DISPLAY", ":97"}});
        EXPECT_EQ(qtforms::PrepareDisplay(), "impossible de joindre le serveur X :97");
    }
    {
        Environment env({{"QT_QPA_PLATFORM", "offscreen"}});
        EXPECT_EQ(qtforms::PrepareDisplay(), std::nullopt) << "the user's own choice of platform";
    }
}

TEST(Display, WaylandSessionsRunThroughXWayland)
{
    Environment env({{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":97"}});
    qtforms::PrepareDisplay();
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
}

}  // namespace
