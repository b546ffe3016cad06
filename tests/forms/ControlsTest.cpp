// Controls: change-only setters, inherited fonts and nested boxes.
#include "LayerTest.h"

#include <string>
#include <vector>

TEST_F(LayerTest, ASetterThatChangesNothingDrawsNothing)
{
    auto* label = a->Add<TLabel>({.Name = "L", .Box = {0, 0, 10, 10}, .Caption = "0"});
    auto* shape = a->Add<TShape>({.Name = "S", .Box = {0, 0, 10, 10}});
    auto* panel = a->Add<TPanel>({.Name = "P", .Box = {0, 0, 10, 10}, .Caption = "210"});
    auto* gauge = a->Add<TGauge>({.Name = "G", .Box = {0, 0, 10, 10}});

    label->SetCaption("0");
    label->SetFontColor(clWindowText);
    shape->SetBrushColor(clWhite);
    panel->SetCaption("210");
    gauge->SetProgress(0);
    label->SetVisible(true);
    a->SetCaption("Probe");
    for (const TControl* c : {static_cast<TControl*>(label), static_cast<TControl*>(shape),
                              static_cast<TControl*>(panel), static_cast<TControl*>(gauge)})
        EXPECT_EQ(backend.Repaints(*c), 0) << c->Name();
    EXPECT_EQ(backend.CaptionChanges(*a), 0);

    label->SetCaption("1");
    shape->SetBrushColor(clRed);
    panel->SetCaption("200");
    gauge->SetProgress(5);
    a->SetCaption("Autre");
    for (const TControl* c : {static_cast<TControl*>(label), static_cast<TControl*>(shape),
                              static_cast<TControl*>(panel), static_cast<TControl*>(gauge)})
        EXPECT_EQ(backend.Repaints(*c), 1) << c->Name();
    EXPECT_EQ(backend.CaptionChanges(*a), 1);
}

TEST_F(LayerTest, TheGaugeKeepsToItsRange)
{
    auto* gauge = a->Add<TGauge>({.Name = "G", .Box = {0, 0, 10, 10}});
    gauge->SetProgress(150);
    EXPECT_EQ(gauge->Progress(), 100);
    gauge->SetProgress(-3);
    EXPECT_EQ(gauge->Progress(), 0);
    gauge->SetProgress(99);
    EXPECT_EQ(gauge->PercentDone(), 99);
}

TEST_F(LayerTest, AControlWithoutAFontTakesItsParentsAndBoxesNest)
{
    auto* box = a->Add<TGroupBox>(
        {.Name = "Box", .Box = {528, 120, 153, 177}, .Font = TFont{.Bold = true, .Color = clInactiveCaptionText}});
    auto* inside = a->Add<TLabel>({.Name = "In", .Parent = box, .Box = {24, 40, 93, 13}});
    auto* panel = a->Add<TPanel>({.Name = "P", .Parent = box, .Box = {16, 128, 113, 33}});
    auto* deeper = a->Add<TShape>({.Name = "S", .Parent = panel, .Box = {1, 2, 3, 4}});
    auto* outside = a->Add<TLabel>({.Name = "Out", .Box = {0, 0, 1, 1}});
    EXPECT_EQ(inside->Font(), box->Font());
    EXPECT_EQ(panel->Font(), box->Font());
    EXPECT_EQ(outside->Font(), a->Font());
    EXPECT_EQ(deeper->FormRect(), (TRect{545, 250, 3, 4}));
    EXPECT_EQ(box->Children().size(), 2u);

    box->SetVisible(false);
    EXPECT_FALSE(deeper->Showing());
    EXPECT_TRUE(deeper->Visible());
}

TEST_F(LayerTest, OnlyVisibleEnabledButtonsTakeClicks)
{
    int clicks = 0;
    auto* box = a->Add<TPanel>({.Name = "P", .Box = {0, 0, 50, 50}});
    auto* button =
        a->Add<TButton>({.Name = "B", .Parent = box, .Box = {0, 0, 10, 10}, .OnClick = [&](TObject*) { ++clicks; }});
    auto* label = a->Add<TLabel>({.Name = "L", .Box = {0, 0, 10, 10}});
    app.Click(*button);
    EXPECT_EQ(clicks, 0) << "its form is hidden";
    app.Run();
    app.Click(*label);
    box->SetEnabled(false);
    app.Click(*button);
    EXPECT_EQ(clicks, 0);
    box->SetEnabled(true);
    app.Click(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(a->ActiveControl(), button);
}
