// The yardstick for the start-up, memory and idle figures: a bare Qt 6
// program of the same shape as the game. It builds 7 tool windows hidden,
// then shows one more that holds 88 child widgets, and waits.
//
//   bare_qt            waits with no timer at all
//   bare_qt --timers   runs the game's four timers (200, 100, 50 and 500 ms)
//                      with empty handlers: the floor of the game's idle cost
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr Qt::WindowFlags kToolFrame = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
constexpr int kColumns = 11;
constexpr int kRows = 8;  // 11 x 8 = 88 widgets

std::unique_ptr<QWidget> ToolWindow(const QString& title, int width, int height)
{
    auto window = std::make_unique<QWidget>(nullptr, kToolFrame);
    window->setWindowTitle(title);
    window->setFixedSize(width, height);
    return window;
}

// Buttons and labels in turn, on a grid of 51 x 33 cells.
void Fill(QWidget& window)
{
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int n = row * kColumns + column;
            QWidget* child = n % 2 ? static_cast<QWidget*>(new QLabel(QString::number(n), &window))
                                   : new QPushButton(QStringLiteral("&%1").arg(n), &window);
            child->setGeometry(column * 51, row * 33, 49, 31);
        }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
