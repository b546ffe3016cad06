// A form's window: a fixed-size top-level window that paints the form's graphic
// controls itself and holds its windowed controls as child widgets above
// them. It mirrors the forms layer and turns window-system input into the
// layer's events.
#pragma once

#include "Form.h"
#include "GraphicPainter.h"

#include <QWidget>

#include <unordered_map>

namespace qtforms {

class QtBackend;

class FormWindow : public QWidget, public IFormPeer {
    Q_OBJECT

public:
    FormWindow(TForm& form, QtBackend& backend);
    ~FormWindow() override;

    TForm& Form() const { return form_; }
    // The widget of a windowed control; nullptr for graphic controls.
    QWidget* WidgetOf(const TControl& control) const;
    // Where a graphic control draws, in the window's coordinates, and
    // whether a picture above hides it entirely.
    QRect PaintedRect(const TControl& control) const;
    bool PaintedCovered(const TControl& control) const { return painter_.Covered(control); }

    void ControlChanged(TControl& control) override;
    void CaptionChanged() override;
    void VisibleChanged() override;
    void BringToFront() override;
    void Activate() override;
    void FocusChanged() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BuildWidgets();
    bool RecentreWithRealFrame(const QRect& frame);
    FormWindow* OwnerWindow() const;

    TForm& form_;
    QtBackend& backend_;
    GraphicPainter painter_;
    std::unordered_map<const TControl*, QWidget*> widgets_;
    // Shown for the first time, and placed with a guessed frame size.
    bool placedWithGuess_ = false;
};

}  // namespace qtforms
