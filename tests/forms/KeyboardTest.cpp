// The keyboard rules of the layer: mnemonics, Enter, Tab, Escape, and the
// focus a form takes when it is shown.
#include "LayerTest.h"

#include <string>
#include <vector>

class KeyboardTest : public LayerTest {
protected:
    TButton* Button(const std::string& name, const std::string& caption, int tab, bool isDefault = false,
                    TWinControl* parent = nullptr)
    {
        return a->Add<TButton>({.Name = name,
                                .Parent = parent,
                                .Box = {0, 0, 10, 10},
                                .Caption = caption,
                                .TabOrder = tab,
                                .Default = isDefault,
                                .OnClick = [this, name](TObject*) { clicked.push_back(name); }});
    }
    void Press(TKey key) { app.KeyDown(*a, key); }
    static TKey Letter(char c, bool alt = false) { return {.Code = TKey::Letter, .Ch = c, .Alt = alt}; }
    std::string Focused() const { return a->ActiveControl() ? a->ActiveControl()->Name() : std::string(); }

    std::vector<std::string> clicked;
};

TEST_F(KeyboardTest, FocusOnShowIsTheDefaultButtonElseTheFirstTabStop)
{
    Button("Yes", "&Oui", 0);
    Button("No", "&Non", 1, true);
    app.Run();
    EXPECT_EQ(Focused(), "No");

    auto* plain = b->Add<TButton>({.Name = "First", .Box = {0, 0, 10, 10}, .TabOrder = 1});
    b->Add<TButton>({.Name = "Zeroth", .Box = {0, 0, 10, 10}, .TabOrder = 0, .Visible = false});
    Show(*b);
    EXPECT_EQ(b->ActiveControl(), plain) << "a hidden button takes no focus";
}

TEST_F(KeyboardTest, AltLetterClicksTheMnemonicButtonLetterAloneOnlyWithAButtonFocused)
{
    auto* panel = a->Add<TPanel>({.Name = "Panel", .Box = {0, 0, 50, 50}, .TabOrder = 0});
    Button("Quit", "&Quitter", 0, false, panel);
    Button("Play", "&Jouer", 1);
    app.Run();
    a->SetActiveControl(nullptr);
    Press(Letter('Q'));
    EXPECT_TRUE(clicked.empty()) << "no button has the focus";
    Press(Letter('Q', true));
    EXPECT_EQ(clicked, std::vector<std::string>{"Quit"});
    a->SetActiveControl(static_cast<TWinControl*>(a->FindControl("Play")));
    Press(Letter('Q'));
    Press(Letter('X'));
    Press(Letter('X', true));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Quit", "Quit"}));
}

TEST_F(KeyboardTest, EnterClicksTheFocusedButtonOrTheDefaultOne)
{
    Button("Yes", "&Oui", 0);
    Button("No", "&Non", 1, true);
    app.Run();
    Press({.Code = TKey::Enter});
    a->SetActiveControl(static_cast<TWinControl*>(a->FindControl("Yes")));
    Press({.Code = TKey::Enter});
    a->SetActiveControl(nullptr);
    Press({.Code = TKey::Enter});
    EXPECT_EQ(clicked, (std::vector<std::string>{"No", "Yes", "No"}));
}

TEST_F(KeyboardTest, EscapeDoesNothing)
{
    Button("Yes", "&Oui", 0, true);
    app.Run();
    Press({.Code = TKey::Escape});
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(a->KeyDown({.Code = TKey::Escape}));
}

TEST_F(KeyboardTest, TabFollowsTheTabOrderIntoContainersAndSkipsWhatCannotTakeTheFocus)
{
    auto* box = a->Add<TGroupBox>({.Name = "Box", .Box = {0, 0, 50, 50}, .TabOrder = 1});
    Button("C", "C", 2);
    Button("A", "A", 0);
    Button("B2", "B2", 1, false, box);
    Button("B1", "B1", 0, false, box);
    auto* off = Button("Off", "Off", 3);
    off->SetEnabled(false);
    app.Run();
    ASSERT_EQ(Focused(), "A");
    std::vector<std::string> order;
    for (int k = 0; k < 5; ++k) {
        Press({.Code = TKey::Tab});
        order.push_back(Focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"B1", "B2", "C", "A", "B1"}));
    Press({.Code = TKey::BackTab});
    EXPECT_EQ(Focused(), "A");
}

TEST_F(KeyboardTest, KeysGoOnlyToTheActiveForm)
{
    Button("Yes", "&Oui", 0, true);
    app.Run();
    Show(*b);
    Press({.Code = TKey::Enter});
    Press(Letter('O', true));
    EXPECT_TRUE(clicked.empty());
}

TEST_F(KeyboardTest, ADoubledAmpersandIsNoMnemonic)
{
    auto* both = Button("Both", "Pile && &Face", 0);
    auto* none = Button("None", "A && B", 1);
    EXPECT_EQ(both->Mnemonic(), 'F');
    EXPECT_EQ(none->Mnemonic(), 0);
}
