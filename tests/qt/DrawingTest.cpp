// The program's windows as drawn: pixels where the layouts fix them.
#include "QtProgram.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000;
}

// The centre of disc Sn, in the board window's client area.
QPoint DiscCentre(int n)
{
    const int c = (n - 1) % 7 + 1;
    const int r = (n - 1) / 7 + 1;
    return QPoint(200 + 40 * (c - 1) + 20, 312 - 40 * (r - 1) + 20);
}

constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr QRgb Face = qRgb(0xD4, 0xD0, 0xC8);

class DrawingTest : public ::testing::Test {
protected:
    QtProgram program;
};

TEST_F(DrawingTest, DiscsTurnAndScoresAfterMoves)
{
    ASSERT_TRUE(program.startGame());
    program.play("4435");
    const QImage board = QtProgram::grab(*Form2);
    struct Disc {
        int n;
        QRgb color;
    };
    for (const Disc d : {Disc{4, Red}, Disc{11, Yellow}, Disc{3, Red}, Disc{5, Yellow}, Disc{1, White}, Disc{18, White},
                         Disc{42, White}})
        EXPECT_EQ(ColorName(At(board, DiscCentre(d.n).x(), DiscCentre(d.n).y())), ColorName(d.color)) << "S" << d.n;
    // S43 in Panel1: box 88,16 41 x 33 in a panel at 528,0.
    EXPECT_EQ(ColorName(At(board, 528 + 88 + 20, 16 + 16)), ColorName(Red)) << "red moves next";
    program.play("1");
    EXPECT_EQ(ColorName(At(QtProgram::grab(*Form2), 528 + 88 + 20, 16 + 16)), ColorName(Yellow));
    // Panel2 and Panel3 in GroupBox1 at 528,120, away from their captions.
    EXPECT_EQ(ColorName(At(board, 528 + 16 + 4, 120 + 56 + 4)), ColorName(Yellow));
    EXPECT_EQ(ColorName(At(board, 528 + 16 + 4, 120 + 128 + 4)), ColorName(Red));
    // The face of a column button beside its arrow.
    EXPECT_EQ(ColorName(At(board, 208 + 3, 24 + 4)), ColorName(Face));
}

TEST_F(DrawingTest, MatrixLabelsNeverShowThroughThePicture)
{
    ASSERT_TRUE(program.startGame());
    const QRect matrix(0, 0, 190, 150);
    const QImage before = QtProgram::grab(*Form2).copy(matrix);
    program.play("1234567");
    program.advance(300);
    for (int k = 1; k <= 42; ++k)
        Form2->lab[static_cast<std::size_t>(k)]->SetCaption("88");
    QtProgram::settle();
    EXPECT_EQ(QtProgram::grab(*Form2).copy(matrix), before);
}

TEST_F(DrawingTest, GaugeHalfWayThroughTheLoading)
{
    QtProgram::key(*Form1, Qt::Key_J);
    while (Form1->Gauge1->Progress() < 50)
        program.advance(10);
    const QImage splash = QtProgram::grab(*Form1);
    // Gauge1: 80,128 393 x 25; the bar fills half of its 391 inner pixels.
    const QRect inner(81, 129, 391, 23);
    int magenta = 0;
    int black = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb p = At(splash, x, y);
            if (x < inner.left() + 195) {
                ASSERT_TRUE(p == qRgb(0, 255, 0) || p == qRgb(255, 0, 255)) << x << "," << y;
                magenta += p == qRgb(255, 0, 255);
            } else {
                ASSERT_TRUE(p == White || p == qRgb(0, 0, 0)) << x << "," << y;
                black += p == qRgb(0, 0, 0);
            }
        }
    EXPECT_GT(magenta, 0) << "text over the bar is magenta";
    EXPECT_GT(black, 0) << "text over the background is black";
}

TEST_F(DrawingTest, WinnerDiscInTheWinnersColour)
{
    ASSERT_TRUE(program.startGame());
    program.play("1212121");
    program.advance(200);
    ASSERT_TRUE(Form5->Visible());
    const QImage winner = QtProgram::grab(*Form5);
    EXPECT_EQ(ColorName(At(winner, 160 + 16, 64 + 16)), ColorName(Red));
    EXPECT_EQ(ColorName(At(winner, 5, 5)), ColorName(Face));
}

// A built-in picture stretched to its box as the window draws it: both
// directions scaled on their own, the aspect ratio not kept.
QImage Stretched(const TImage& image)
{
    const TRgbImage* picture = image.Picture();
    const QImage source(picture->Pixels.data(), picture->Width, picture->Height, picture->Width * 3,
                        QImage::Format_RGB888);
    const TRect box = image.BoundsRect();
    return source.scaled(box.Width, box.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

TEST_F(DrawingTest, PicturesFillTheirWindowsUnderTheTextAndDiscs)
{
    // The splash picture, 446 x 500, squashed into 561 x 265: compared where
    // no label, gauge or button lies.
    const QImage splash = QtProgram::grab(*Form1);
    const QImage splashPicture = Stretched(*Form1->Image1);
    ASSERT_EQ(splashPicture.size(), QSize(561, 265));
    for (const QPoint p : {QPoint(2, 2), QPoint(20, 100), QPoint(500, 100), QPoint(300, 180), QPoint(558, 262)})
        EXPECT_EQ(ColorName(At(splash, p.x(), p.y())), ColorName(At(splashPicture, p.x(), p.y())))
            << p.x() << "," << p.y();

    ASSERT_TRUE(program.startGame());
    program.advance(1000);
    const QImage board = QtProgram::grab(*Form2);
    const QImage boardPicture = Stretched(*Form2->Image1);
    // Over the matrix heading and digits, the picture.
    for (const QPoint p : {QPoint(10, 20), QPoint(9, 42), QPoint(160, 125), QPoint(744, 488)})
        EXPECT_EQ(ColorName(At(board, p.x(), p.y())), ColorName(At(boardPicture, p.x(), p.y())))
            << p.x() << "," << p.y();
    // The clock's yellow text lies on the picture.
    int yellow = 0;
    for (int y = 64; y < 88; ++y)
        for (int x = 56; x < 135; ++x)
            yellow += At(board, x, y) == Yellow;
    EXPECT_GT(yellow, 20);
    // And so do the discs.
    EXPECT_EQ(ColorName(At(board, DiscCentre(1).x(), DiscCentre(1).y())), ColorName(White));
}

// A window decodes each picture once, for its own copy, and holds no
// decoded pixels after that, however often it paints.
TEST_F(DrawingTest, APictureIsDecodedOnceForTheWindowsCopy)
{
    for (int paint = 1; paint <= 3; ++paint) {
        QtProgram::grab(*Form1);
        EXPECT_FALSE(Form1->Image1->HoldsPicture()) << "after paint " << paint;
    }
}

// The marquee reaches the real window's title bar at each Timer3 tick: the
// title turns left by one character, "é" included.
TEST_F(DrawingTest, TheBoardsTitleTurnsWithEachTick)
{
    ASSERT_TRUE(program.startGame());
    const QWidget& window = QtProgram::window(*Form2);
    QString title = window.windowTitle();
    ASSERT_GT(title.size(), 100) << title.toStdString();
    for (int tick = 0; tick < 130; ++tick) {
        program.advance(500);
        QtProgram::settle();
        const QString turned = title.mid(1) + title.left(1);
        ASSERT_EQ(window.windowTitle().toStdString(), turned.toStdString()) << "tick " << tick;
        title = turned;
    }
    EXPECT_TRUE((title + title).contains(QStringLiteral(" >> Programm\u00e9 par "))) << "\"é\" whole";
}

}  // namespace

// On a 2x screen every window doubles, text included: the glyphs grow with
// their spacing. Run with QT_SCALE_FACTOR=2; skipped on a 1x screen.
TEST(ScaledScreen, TextDoublesWithTheWindow)
{
    if (qGuiApp->devicePixelRatio() < 2.0)
        GTEST_SKIP() << "needs a 2x screen";
    QtProgram program;
    program.app().Dispatch([] { Form3->Show(); });
    QtProgram::settle();
    const QImage image = QtProgram::grab(*Form3);
    ASSERT_EQ(image.size(), QSize(2 * 278, 2 * 98));
    // "Voulez vous vraiment quitter ?": 142 x 13 at 64,24.
    int top = image.height();
    int bottom = -1;
    int left = image.width();
    int right = -1;
    for (int y = 2 * 20; y < 2 * 40; ++y)
        for (int x = 2 * 56; x < 2 * 220; ++x)
            if (qGray(image.pixel(x, y)) < 64) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(bottom - top + 1, 2 * 9) << "glyphs as tall as twice a capital's height";
    EXPECT_GE(right - left + 1, 2 * 130);
    EXPECT_LE(right - left + 1, 2 * 156);
}
