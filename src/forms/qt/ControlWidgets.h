// The windowed controls as Qt widgets: buttons and bitmap buttons as push
// buttons, panels and group boxes as plain widgets that draw their frame,
// caption and the graphic controls they hold. Each widget only mirrors its
// control; every change comes from the forms layer through Sync().
#pragma once

#include "Controls.h"

#include <QPushButton>
#include <QWidget>

namespace qtforms {

class GraphicPainter;

class ButtonWidget : public QPushButton {
    Q_OBJECT

public:
    // Its clicks go to the application `input` points to at the time, if any.
    ButtonWidget(TButton& button, IInput* const& input, QWidget* parent);
    TButton& Button() const { return button_; }
    void Sync();

private:
    void SetGlyph();
    TButton& button_;
    IInput* const& input_;
};

class ContainerWidget : public QWidget {
    Q_OBJECT

public:
    ContainerWidget(TWinControl& control, GraphicPainter& painter, QWidget* parent);
    TWinControl& Control() const { return control_; }
    void Sync();
    // Draws again the part of this widget a graphic child covers.
    void ChildChanged(const TControl& child);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintPanel(QPainter& painter, const TPanel& panel);
    void PaintGroupBox(QPainter& painter, const TGroupBox& box);

    TWinControl& control_;
    GraphicPainter& painter_;
};

// The widget of a windowed control, made a child of `parent`.
QWidget* CreateControlWidget(TWinControl& control, GraphicPainter& painter, IInput* const& input, QWidget* parent);
// Brings the widget in line with its control: caption, enabled, visible.
void SyncControlWidget(QWidget& widget);

}  // namespace qtforms
