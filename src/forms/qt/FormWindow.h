// A form's window: a fixed-size top-level window that paints the form's graphic
// controls itself and holds its windowed controls as child widgets above
// them. It mirrors the forms layer and turns window-system input into the
// layer's events.
#pragma once

#include "Form.h"
#include "FormView.h"
#include "GraphicPainter.h"

#include <QWidget>

#include <unordered_map>

namespace qtforms {

class Desktop;

class FormWindow : public QWidget, public IFormPeer, public FormView {
    Q_OBJECT

public:
    // Asks `desktop` where to stand and how to activate, tells `reader` what
    // changed, and sends its input to the application `input` points to at
    // the time, if any.
    FormWindow(TForm& form, Desktop& desktop, ScreenReader& reader, IInput* const& input);
    // Hides the window at once, while it is still whole.
    ~FormWindow() override;

    TForm& Form() const override { return form_; }
    QWidget& Widget() override { return *this; }
    QWidget* WidgetOf(const TControl& control) const override;
    QRect PaintedRect(const TControl& control) const override;
    bool PaintedCovered(const TControl& control) const override { return painter_.Covered(control); }

    void ControlChanged(TControl& control) override;
    void CaptionChanged() override;
    void VisibleChanged() override;
    void BringToFront() override;
    void Activate() override;
    void FocusChanged() override;
    void Announced() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BuildWidgets();
    void RecentreWithRealFrame(const QRect& frame);
    FormWindow* OwnerWindow() const;

    TForm& form_;
    Desktop& desktop_;
    ScreenReader& reader_;
    IInput* const& input_;
    GraphicPainter painter_;
    std::unordered_map<const TControl*, QWidget*> widgets_;
    // Shown for the first time, and placed with a guessed frame size.
    bool placedWithGuess_ = false;
};

}  // namespace qtforms
