#include "QtProgram.h"

#include "Program.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include <array>
#include <cstddef>

QtProgram::QtProgram(bool run) : app_(std::make_unique<TApplication>(backend_, time.Timers(), time))
{
    backend_.SetSettleDelay(0);
    CreateForms(*app_);
    if (run)
        app_->Dispatch([this] { app_->ShowForm(*app_->MainForm()); });
    settle();
}

QtProgram::~QtProgram()
{
    app_.reset();
    settle();
}

qtforms::FormWindow& QtProgram::window(const TForm& form)
{
    return *dynamic_cast<qtforms::FormWindow*>(form.Peer());
}

void QtProgram::settle()
{
    // Two passes: an activation posted while the first is handled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

bool QtProgram::startGame()
{
    key(*Form1, Qt::Key_J);
    for (int i = 0; i < 400 && (Form1->Visible() || !Form2->Visible()); ++i)
        advance(10);
    settle();
    return Form2->Visible() && !Form1->Visible();
}

void QtProgram::play(const char* columns)
{
    for (const char* c = columns; *c; ++c)
        click(*Form2->B[static_cast<std::size_t>(*c - '0')]);
}

QImage QtProgram::grab(const TForm& form)
{
    return window(form).grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void QtProgram::key(const TForm& form, int key, Qt::KeyboardModifiers modifiers)
{
    QWindow* handle = window(form).windowHandle();
    QTest::keyClick(handle, static_cast<Qt::Key>(key), modifiers);
    settle();
}

void QtProgram::click(const TControl& control)
{
    QWidget* widget = window(control.Form()).WidgetOf(control);
    QTest::mouseClick(widget, Qt::LeftButton);
    settle();
}

std::string ColorName(QRgb rgb)
{
    return QColor(rgb).name().toStdString();
}
