// A form's window: a fixed-size tool window that paints the form's graphic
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

    void ControlChanged(TControl& control) override;
    void CaptionChanged() override;
    void VisibleChanged() override;
    void BringToFront() override;
    void Activate() override;
    void FocusChanged() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BuildWidgets();
    bool RecentreWithRealFrame(const QRect& frame);

    TForm& form_;
    QtBackend& backend_;
    GraphicPainter painter_;
    std::unordered_map<const TControl*, QWidget*> widgets_;
    // Shown for the first time, and placed with a guessed frame size.
    bool placedWithGuess_ = false;
};

}  // namespace qtforms
