// The Qt backend on small forms of its own: drawing of every control kind,
// partial repaints, keys, close requests, activation and the error box. Its
// timers have tests of their own (QtTimerTest.cpp).
#include "Application.h"
#include "Assets.h"
#include "FormWindow.h"
#include "ManualScheduler.h"
#include "Dib.h"
#include "QtBackend.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using qtforms::FormWindow;

// One of every control kind, at places the tests below look at.
class SampleForm : public TForm {
public:
    // The creation order matters to the tests: a control added later paints over an earlier one,
    // and Tab walks the buttons in the order Arrow, Ok, Fail.
    explicit SampleForm(std::string name = "Sample")
        : TForm({.Name = std::move(name), .Caption = "Échantillon", .ClientWidth = 320, .ClientHeight = 200})
    {
        // Must be added before Picture. Its box, x 10 to 69 and y 150 to 162, lies wholly inside
        // the picture's, x 0 to 99 and y 140 to 199, so nothing of it may show.
        Hidden = Add<TLabel>({.Name = "Hidden", .Box = {10, 150, 60, 13}, .Caption = "caché"});
        Picture = Add<TImage>({.Name = "Picture", .Box = {0, 140, 100, 60}, .Placeholder = clBlue});
        Disc = Add<TShape>({.Name = "Disc", .Box = {10, 10, 41, 49}, .Brush = clYellow});
        Text =
            Add<TLabel>({.Name = "Text", .Box = {60, 10, 80, 13}, .Caption = "Texte", .Font = TFont{.Color = clRed}});
        Gauge = Add<TGauge>({.Name = "Gauge", .Box = {120, 40, 101, 25}, .Progress = 50});
        // The first button added, which the focus tests expect to hold the focus once the form is
        // shown.
        Arrow = Add<TBitBtn>(
            {.Name = "Arrow", .Box = {240, 10, 25, 65}, .Glyph = assets::ArrowBmp(), .OnClick = [this](TObject*) {
                 ++arrowClicks;
             }});
        Ok = Add<TButton>(
            {.Name = "Ok", .Box = {120, 160, 75, 25}, .Caption = "&Ok", .OnClick = [this](TObject*) { ++okClicks; }});
        Fail = Add<TButton>({.Name = "Fail", .Box = {200, 160, 75, 25}, .Caption = "&Echec", .OnClick = [](TObject*) {
                                 throw std::runtime_error("Boum");
                             }});
        Box = Add<TPanel>({.Name = "Box", .Box = {120, 80, 100, 50}, .Color = clLime});
        // The box counts from the panel's corner: 5,5 in a panel at 120,80 is 125,85 in the
        // window, and the circle's centre is 10 pixels further each way, at 135,95.
        Inner = Add<TShape>({.Name = "Inner", .Parent = Box, .Box = {5, 5, 21, 21}, .Brush = clRed});
        OnActivate = [this](TObject*) { ++activations; };
    }
    TLabel* Hidden;
    TImage* Picture;
    TShape* Disc;
    TLabel* Text;
    TGauge* Gauge;
    TBitBtn* Arrow;
    TButton* Ok;
    TButton* Fail;
    TPanel* Box;
    TShape* Inner;
    int arrowClicks = 0;
    int okClicks = 0;
    int activations = 0;
};

// qRgb sets the alpha to 255, so the result compares equal to what ColorOf returns for the same
// colour.
QRgb Rgb(TColor c)
{
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

constexpr QRgb Face = qRgb(0xD4, 0xD0, 0xC8);
constexpr QRgb Black = qRgb(0, 0, 0);

// Forces the alpha to 255, so that comparing with a qRgb value compares the colours alone. The
// point must lie inside the image.
QRgb ColorOf(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000;
}

int Count(const QImage& image, const QRect& area, QRgb color)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. A rectangle
    // 121,41 of 99 x 23 covers x 121 to 219 and y 41 to 63.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += ColorOf(image, x, y) == color;
    return n;
}

class BackendTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so the backend and the scheduler are
    // ready when the application takes them.
    BackendTest() : app(backend, time.Timers(), time)
    {
        // Settle handles pending events without waiting for time to pass, so a delay above zero
        // could outlast it.
        backend.SetSettleDelay(0);
        // The form created first is the main form: the close request test relies on main ending
        // the program and other merely hiding.
        app.CreateForm(main);
        app.CreateForm(other);
    }
    // Runs before the members are destroyed, so events a test left pending are handled while the
    // forms, the application and the backend still exist.
    ~BackendTest() override { Settle(); }

    // The second pass handles what the first one's handlers posted.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static FormWindow& Window(const TForm& form) { return *dynamic_cast<FormWindow*>(form.Peer()); }
    // Shows the form from inside Dispatch, as a handler would, then settles so that the tests look
    // at a window whose showing and activation have been handled.
    void Show(TForm& form)
    {
        app.Dispatch([&] { app.ShowForm(form); });
        Settle();
    }
    // Renders the window with its child widgets into a picture rather than reading the screen.
    // Form coordinates are pixel coordinates here as long as the device pixel ratio is 1.
    static QImage Grab(const TForm& form)
    {
        return Window(form).grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Coordinates in this picture start at the control's own corner, not the form's. The control
    // must be one that has a widget, such as a button or a panel.
    static QImage GrabControl(const TControl& control)
    {
        return Window(control.Form()).WidgetOf(control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    qtforms::QtBackend backend;
    ManualScheduler time;
    // Before the application, which clears them as it ends.
    SampleForm* main = nullptr;
    SampleForm* other = nullptr;
    TApplication app;
};

TEST_F(BackendTest, DrawsEachGraphicControlWithItsExactColours)
{
    Show(*main);
    // The disc's centre is 10 + 20 = 30 across and 10 + 4 + 20 = 34 down, which gives the points
    // probed below.
    const QImage image = Grab(*main);
    // Disc 41 x 49: a 41-pixel circle, centred, so it starts 4 pixels down.
    EXPECT_EQ(ColorOf(image, 30, 34), Rgb(clYellow));
    EXPECT_EQ(ColorOf(image, 10, 34), Black) << "outline at the circle's left edge";
    EXPECT_EQ(ColorOf(image, 30, 13), Face) << "above the circle";
    EXPECT_EQ(ColorOf(image, 30, 14), Black) << "the circle's top";
    // Placeholder picture, with the label created before it covered.
    EXPECT_EQ(ColorOf(image, 5, 145), Rgb(clBlue));
    // Covers exactly the box of the label Hidden; ASSERT stops at the first wrong pixel instead of
    // reporting up to 780 of them.
    for (int x = 10; x < 70; ++x)
        for (int y = 150; y < 163; ++y)
            ASSERT_EQ(ColorOf(image, x, y), Rgb(clBlue)) << x << "," << y;
    // The panel's colour, and the circle it holds in its own coordinates.
    EXPECT_EQ(ColorOf(image, 200, 120), Rgb(clLime));
    EXPECT_EQ(ColorOf(image, 120 + 15, 80 + 15), Rgb(clRed));
}

TEST_F(BackendTest, GaugeTextInvertsWhatLiesBeneath)
{
    Show(*main);
    const QImage image = Grab(*main);
    // Box 120,40 101 x 25; inside the black border 99 pixels, half of them lime.
    const QRect inner(121, 41, 99, 23);
    // Half of 99 is 49.5, cut to 49: lime runs from x = 121 to 169 and white starts at 170. Row 42
    // is near the top edge, clear of the text.
    EXPECT_EQ(ColorOf(image, 121, 42), Rgb(clLime));
    EXPECT_EQ(ColorOf(image, 121 + 48, 42), Rgb(clLime));
    EXPECT_EQ(ColorOf(image, 121 + 49, 42), Rgb(clWhite));
    EXPECT_EQ(ColorOf(image, 120, 50), Black) << "border inside the box";
    EXPECT_EQ(ColorOf(image, 119, 50), qRgb(0x80, 0x80, 0x80)) << "sunken frame outside it";
    EXPECT_EQ(ColorOf(image, 221, 50), qRgb(0xFF, 0xFF, 0xFF));
    const QRect lime(inner.left(), inner.top(), 49, inner.height());
    const QRect white(inner.left() + 49, inner.top(), 50, inner.height());
    // Inverting lime, 00FF00, gives FF00FF, and inverting white gives black. The loose bound of 10
    // pixels leaves room for differences between fonts.
    EXPECT_GT(Count(image, lime, qRgb(0xFF, 0, 0xFF)), 10) << "magenta text over the bar";
    EXPECT_GT(Count(image, white, Black), 10) << "black text over the background";
    // Lime and magenta together must fill the bar, 49 x 23 = 1127 pixels. They are counted over
    // the whole inside, so text blended at its edges, or either colour right of the bar, upsets
    // the sum.
    EXPECT_EQ(Count(image, inner, Rgb(clLime)) + Count(image, inner, qRgb(0xFF, 0, 0xFF)),
              lime.width() * lime.height());
}

TEST_F(BackendTest, BitmapButtonShowsOnlyItsArrow)
{
    Show(*main);
    const QImage image = GrabControl(*main->Arrow);
    int arrow = 0;
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            arrow += ColorOf(image, x, y) == qRgb(128, 128, 255);
            // Leaves out a margin of 3 pixels, where the button's own edge may be white. On a 25 x
            // 65 button this searches x 3 to 21 and y 3 to 61.
            white += ColorOf(image, x, y) == qRgb(255, 255, 255) && x > 2 && x < image.width() - 3 && y > 2 &&
                     y < image.height() - 3;
        }
    EXPECT_GT(arrow, 50);
    EXPECT_EQ(white, 0) << "the glyph's white background shows";
}

// Records the areas a widget paints.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    QRegion painted;

protected:
    // Returning false lets the paint event go on to the widget, which still draws itself. Regions
    // add up until a test clears them.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(BackendTest, AChangeRepaintsOnlyThatControlsBox)
{
    Show(*main);
    // Installed after Show, so the window's first full paint is not recorded.
    PaintRecorder recorder(Window(*main));
    main->Disc->SetBrushColor(clRed);
    Settle();
    EXPECT_EQ(recorder.painted.boundingRect(), QRect(10, 10, 41, 49));
    EXPECT_EQ(ColorOf(Grab(*main), 30, 34), Rgb(clRed));

    // Grab renders the window through a paint event that the recorder sees too, so the region is
    // checked before the grab and cleared after it.
    recorder.painted = QRegion();
    main->Hidden->SetCaption("vu");
    Settle();
    EXPECT_TRUE(recorder.painted.isEmpty()) << "a label under an opaque picture cannot be seen";
}

TEST_F(BackendTest, HiddenControlsAreNotDrawn)
{
    Show(*main);
    main->Disc->SetVisible(false);
    main->Box->SetVisible(false);
    Settle();
    const QImage image = Grab(*main);
    EXPECT_EQ(ColorOf(image, 30, 34), Face);
    EXPECT_EQ(ColorOf(image, 200, 120), Face);
    // The panel has a widget of its own, which must be hidden as well; the disc is merely painted
    // by the window, so its pixels are the whole check.
    EXPECT_FALSE(Window(*main).WidgetOf(*main->Box)->isVisible());
}

TEST_F(BackendTest, LongerThenShorterCaptionLeavesNoTrace)
{
    Show(*main);
    main->Text->SetCaption("Un texte bien plus long");
    Settle();
    main->Text->SetCaption("");
    Settle();
    const QImage image = Grab(*main);
    // Searches 150 pixels across, beyond the label's 80, because the long caption may have run
    // past the box. No other red control reaches into this area.
    EXPECT_EQ(Count(image, QRect(60, 10, 150, 13), Rgb(clRed)), 0);
}

TEST_F(BackendTest, MnemonicClicksOnceAndQtKeepsNoShortcutOfItsOwn)
{
    Show(*main);
    auto& ok = dynamic_cast<QPushButton&>(*Window(*main).WidgetOf(*main->Ok));
    // Qt gives a push button a shortcut when its text holds an ampersand. Left in place beside the
    // forms' own mnemonics, it could answer the same key.
    EXPECT_TRUE(ok.shortcut().isEmpty());
    // Sent to the window's handle rather than to a widget, so the key travels the way one from the
    // platform does.
    QTest::keyClick(Window(*main).windowHandle(), Qt::Key_O, Qt::AltModifier);
    Settle();
    EXPECT_EQ(main->okClicks, 1);
    EXPECT_EQ(main->ActiveControl(), main->Arrow) << "a mnemonic leaves the focus where it was";
}

TEST_F(BackendTest, TabMovesQtsFocusWithTheFormsFocus)
{
    Show(*main);
    QWindow* handle = Window(*main).windowHandle();
    // The focus starts on Arrow, so three Tabs reach Ok, then Fail, then wrap round to Arrow,
    // where Space is tried below.
    const std::vector<TWinControl*> expected{main->Ok, main->Fail, main->Arrow};
    for (TWinControl* control : expected) {
        QTest::keyClick(handle, Qt::Key_Tab);
        Settle();
        ASSERT_EQ(main->ActiveControl(), control);
        EXPECT_EQ(Window(*main).focusWidget(), Window(*main).WidgetOf(*control)) << control->Name();
    }
    QTest::keyClick(handle, Qt::Key_Space);
    Settle();
    EXPECT_EQ(main->arrowClicks, 1) << "Space clicks the focused button once";
}

TEST_F(BackendTest, MouseClickOnAButtonGoesToTheForms)
{
    Show(*main);
    QTest::mouseClick(Window(*main).WidgetOf(*main->Ok), Qt::LeftButton);
    Settle();
    EXPECT_EQ(main->okClicks, 1);
    // Unlike the mnemonic, a mouse click moves the focus to the button.
    EXPECT_EQ(main->ActiveControl(), main->Ok);
}

TEST_F(BackendTest, CloseFromTheWindowSystemIsAskedOfTheForms)
{
    Show(*main);
    Show(*other);
    Window(*other).windowHandle()->close();
    Settle();
    EXPECT_FALSE(other->Visible()) << "a secondary form hides";
    EXPECT_FALSE(app.Terminated());

    Window(*main).windowHandle()->close();
    Settle();
    EXPECT_TRUE(app.Terminated()) << "on the main form, a close request ends the program";
}

TEST_F(BackendTest, ErrorBoxComesAfterTheHandlerAndOnlyOnce)
{
    Show(*main);
    app.Click(*main->Fail);
    EXPECT_EQ(backend.ErrorBox(), nullptr) << "never shown inside the handler";
    // Fails again before any event is handled, so both errors are waiting when Settle runs.
    app.Click(*main->Fail);
    Settle();
    QMessageBox* box = backend.ErrorBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Boum."));
    EXPECT_EQ(box->windowTitle(), QString::fromStdString(app.Title()));
    box->close();
    Settle();
    // processEvents leaves deferred deletions alone here, so they are sent by hand. A second box
    // queued for the repeated error would then show up as a non-null ErrorBox.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(backend.ErrorBox(), nullptr) << "the same error twice gives one box";
}

TEST_F(BackendTest, PlatformActivationCountsOnlyWhenItNamesAnotherForm)
{
    Show(*main);
    Show(*other);
    ASSERT_EQ(app.ActiveForm(), other);
    EXPECT_EQ(other->activations, 1) << "the echo of Show runs no second activation";
    Window(*other).activateWindow();
    Settle();
    EXPECT_EQ(other->activations, 1);

    // Showing main has already activated it, so the test compares with the count so far rather
    // than with a fixed number.
    const int before = main->activations;
    Window(*main).activateWindow();
    Settle();
    EXPECT_EQ(app.ActiveForm(), main) << "the user's switch to another window";
    EXPECT_EQ(main->activations, before + 1);
}

TEST_F(BackendTest, FirstShowingPutsTheFrameWhereTheFormsPlacedIt)
{
    Show(*main);
    EXPECT_TRUE(main->Placed());
    // frameGeometry includes the window's frame and size() does not: Left and Top place the outer
    // corner, while 320 x 200 is the client area.
    EXPECT_EQ(Window(*main).frameGeometry().topLeft(), QPoint(main->Left(), main->Top()));
    EXPECT_EQ(Window(*main).size(), QSize(320, 200));
    EXPECT_EQ(Window(*main).windowTitle(), QStringLiteral("Échantillon"));
}

// The icons and the glyph read without Qt's image plugins are the pictures
// Qt's own readers make of them.
TEST(Bitmaps, ReadAsQtReadsThem)
{
    // Names the format instead of letting Qt guess it. Premultiplied pixels make fully transparent
    // ones equal whatever colour they carried.
    const auto qtRead = [](std::span<const std::uint8_t> data, const char* format) {
        QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
        QBuffer buffer(&bytes);
        return QImageReader(&buffer, format).read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage glyph = qtforms::ImageFromBmp(assets::ArrowBmp());
    ASSERT_FALSE(glyph.isNull());
    EXPECT_EQ(glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied), qtRead(assets::ArrowBmp(), "BMP"));
    for (const auto ico : {assets::ApplicationIco(), assets::SplashIco()}) {
        const QImage icon = qtforms::ImageFromIco(ico);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(32, 32));
        EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied), qtRead(ico, "ICO"));
    }
    // Input cut short must give a null image, for both readers.
    const std::uint8_t cut[] = {'B', 'M', 0, 0};
    EXPECT_TRUE(qtforms::ImageFromBmp(cut).isNull());
    EXPECT_TRUE(qtforms::ImageFromIco(assets::SplashIco().first(40)).isNull());
}

TEST_F(BackendTest, TimeOfDayIsTheLocalTime)
{
    // A zone a quarter of an hour off any whole hour, so an offset lost or
    // read as UTC shows.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Pacific/Chatham");
    // The C library takes up a changed TZ on tzset, hence the call here and again after the old
    // value is back.
    tzset();
    // Now is bracketed by two readings of Qt's clock, all in milliseconds since local midnight:
    // one minute past midnight is 60000.
    const int before = QTime::currentTime().msecsSinceStartOfDay();
    const TTime now = backend.Now();
    const int after = QTime::currentTime().msecsSinceStartOfDay();
    // A null value means TZ was not set, which differs from set but empty, so it is unset again.
    // This comes before the skip, which would otherwise leave the zone changed for later tests.
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    tzset();
    if (after < before)
        GTEST_SKIP() << "midnight passed";
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

}  // namespace
