// The yardstick for the start-up, memory and idle figures: a bare Qt 6
// program of the same shape as the game. It builds 7 tool windows hidden,
// then shows one more that holds 88 child widgets, and waits.
//
//   bare_qt            waits with no timer at all
//   bare_qt --timers   runs the game's four timers (200, 100, 50 and 500 ms)
//                      with empty handlers
//   bare_qt --caption  only a window of the board's size whose 122-character
//                      title turns by one character twice a second: the
//                      floor of the idle board, whose caption does the same
//   bare_qt --label    only a window of the splash window's size with one
//                      label, recoloured red and blue five times a second:
//                      the floor of the idle splash window's flashing title
//   bare_qt --clock    the caption window, with a clock label in a bold
//                      20-pixel face that counts the seconds: what Qt spends
//                      on the board's caption and clock together
//   bare_qt --clock-apart  the same, the clock counting at the seconds of
//                      the time of day, as the board's does, which fall
//                      between the caption's turns
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr Qt::WindowFlags ToolFrame = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
constexpr int Columns = 11;
constexpr int Rows = 8;  // 11 x 8 = 88 widgets

std::unique_ptr<QWidget> ToolWindow(const QString& title, int width, int height)
{
    auto window = std::make_unique<QWidget>(nullptr, ToolFrame);
    window->setWindowTitle(title);
    window->setFixedSize(width, height);
    return window;
}

// Buttons and labels in turn, on a grid of 51 x 33 cells.
void Fill(QWidget& window)
{
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const int n = row * Columns + column;
            QWidget* child = n % 2 ? static_cast<QWidget*>(new QLabel(QString::number(n), &window))
                                   : new QPushButton(QStringLiteral("&%1").arg(n), &window);
            child->setGeometry(column * 51, row * 33, 49, 31);
        }
}

// A title as long as the board's caption, with one accented letter.
QString CaptionText()
{
    QString text = QStringLiteral(
        "Bare Qt 6 >> une fen\u00eatre nue dont le titre tourne d'un caract\u00e8re "
        "deux fois par seconde, rien d'autre");
    text += QString(122 - text.size() - 13, QLatin1Char(' ')) + QStringLiteral("--") + QString(11, QLatin1Char(' '));
    return text;
}

// The caption window's clock label.
QLabel* ClockLabel(QWidget& window)
{
    auto* label = new QLabel(QStringLiteral("00:00:00"), &window);
    QFont font = label->font();
    font.setPixelSize(20);
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(56, 64, 100, 24);
    return label;
}

// Where the caption window's clock label counts the seconds: nowhere, as
// the caption turns, or at the seconds of the time of day, as the board's
// clock does, which fall between the caption's turns.
enum class Clock { None, WithTheCaption, Apart };

QString Elapsed(int seconds)
{
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}

int Caption(QApplication& app, Clock clock)
{
    const auto window = ToolWindow(CaptionText(), 745, 489);
    QLabel* label = clock == Clock::None ? nullptr : ClockLabel(*window);
    window->show();
    QTimer turn;
    int ticks = 0;
    QObject::connect(&turn, &QTimer::timeout, [&] {
        QString title = window->windowTitle();
        window->setWindowTitle(title.mid(1) + title.left(1));
        if (clock == Clock::WithTheCaption && ++ticks % 2 == 0)
            label->setText(Elapsed(ticks / 2));
    });
    turn.start(500);
    QTimer second;
    second.setTimerType(Qt::PreciseTimer);
    second.setSingleShot(true);
    int seconds = 0;
    const auto next = [&] { second.start(1000 - QTime::currentTime().msec()); };
    QObject::connect(&second, &QTimer::timeout, [&] {
        label->setText(Elapsed(++seconds));
        next();
    });
    if (clock == Clock::Apart)
        next();
    return app.exec();
}

int Label(QApplication& app)
{
    const auto window = ToolWindow(QStringLiteral("Bare Qt"), 561, 265);
    auto* label = new QLabel(QStringLiteral("Quarvel"), window.get());
    QFont font = label->font();
    font.setPixelSize(34);
    font.setBold(true);
    label->setFont(font);
    label->move(200, 16);
    window->show();
    QTimer flash;
    bool blue = false;
    QObject::connect(&flash, &QTimer::timeout, [&] {
        blue = !blue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, blue ? Qt::blue : Qt::red);
        label->setPalette(palette);
    });
    flash.start(200);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--caption") == 0)
        return Caption(app, Clock::None);
    if (argc > 1 && std::strcmp(argv[1], "--clock") == 0)
        return Caption(app, Clock::WithTheCaption);
    if (argc > 1 && std::strcmp(argv[1], "--clock-apart") == 0)
        return Caption(app, Clock::Apart);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        return Label(app);
    std::array<std::unique_ptr<QWidget>, 7> hidden;
    for (std::size_t i = 0; i < hidden.size(); ++i)
        hidden[i] = ToolWindow(QStringLiteral("Hidden %1").arg(i + 1), 300, 150);
    const auto shown = ToolWindow(QStringLiteral("Bare Qt"), 561, 265);
    Fill(*shown);
    shown->show();
    std::array<QTimer, 4> timers;
    if (argc > 1 && std::strcmp(argv[1], "--timers") == 0) {
        const int intervals[] = {200, 100, 50, 500};
        for (std::size_t i = 0; i < timers.size(); ++i) {
            QObject::connect(&timers[i], &QTimer::timeout, [] {});
            timers[i].start(intervals[i]);
        }
    }
    return QApplication::exec();
}
