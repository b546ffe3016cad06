// Draws the graphic controls of a form (labels, circles, pictures, gauges):
// they have no window of their own, so the form, or the panel or group box
// holding them, paints them in creation order, each over the ones before.
#pragma once

#include "Controls.h"

#include <QImage>
#include <QRect>

#include <string>
#include <unordered_map>
#include <utility>

class QPainter;

namespace qtforms {

class GraphicPainter {
public:
    explicit GraphicPainter(const TForm& form) : form_(form) {}
    GraphicPainter(const GraphicPainter&) = delete;
    GraphicPainter& operator=(const GraphicPainter&) = delete;

    // Paints the showing graphic controls that lie directly on `parent`
    // (nullptr: the form), in the parent's client coordinates. The caller
    // has filled the background and clipped to the dirty area `dirty`.
    void Paint(QPainter& painter, const TWinControl* parent, const QRect& dirty);

    // What must be drawn again, in the parent's coordinates, after the
    // control changed: where it draws now and where it drew last.
    QRect DirtyRect(const TControl& control);

    // A later opaque picture on the same parent hides the control entirely,
    // so none of its changes can be seen.
    bool Covered(const TControl& control) const;

    // Where the control draws, in its parent's coordinates.
    QRect Extent(const TControl& control) const;

private:
    QRect LabelExtent(const TLabel& label) const;
    void PaintControl(QPainter& painter, const TControl& control);
    void PaintLabel(QPainter& painter, const TLabel& label);
    void PaintShape(QPainter& painter, const TShape& shape) const;
    void PaintImage(QPainter& painter, const TImage& image);
    void PaintGauge(QPainter& painter, const TGauge& gauge) const;
    QColor ParentColor(const TControl& control) const;

    const TForm& form_;
    // Pictures scaled to their boxes once, at their first painting.
    std::unordered_map<const TControl*, QImage> pictures_;
    // Where each label drew last, so a shorter caption erases a longer one.
    std::unordered_map<const TControl*, QRect> drawn_;
    // Each label's caption as last measured, and its size.
    mutable std::unordered_map<const TControl*, std::pair<std::string, QSize>> captionSizes_;
};

QRect ToQRect(const TRect& rect);

}  // namespace qtforms
