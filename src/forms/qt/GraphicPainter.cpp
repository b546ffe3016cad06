#include "GraphicPainter.h"

#include "Fonts.h"
#include "Form.h"
#include "Palette.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <vector>

namespace qtforms {

QRect ToQRect(const TRect& rect)
{
    return QRect(rect.Left, rect.Top, rect.Width, rect.Height);
}

namespace {

constexpr int LabelFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;

// The circle of a shape: the smaller side of its box, centred in it.
QRect CircleRect(const TShape& shape)
{
    const QRect box = ToQRect(shape.BoundsRect());
    const int d = std::min(box.width(), box.height());
    return QRect(box.left() + (box.width() - d) / 2, box.top() + (box.height() - d) / 2, d, d);
}

}  // namespace

QRect GraphicPainter::LabelExtent(const TLabel& label) const
{
    const QRect box = ToQRect(label.BoundsRect());
    // Measuring text lays it out; the clock and the matrix change their
    // captions many times a second, and every paint asks for every extent.
    auto& [caption, size] = captionSizes_[&label];
    if (caption != label.Caption() || size.isEmpty()) {
        caption = label.Caption();
        size = TextSize(FromUtf8(caption), ToDrawFont(label.Font()));
    }
    return QRect(box.topLeft(), size);
}

QRect GraphicPainter::Extent(const TControl& control) const
{
    switch (control.Kind()) {
    case TControlKind::Label:
        return LabelExtent(static_cast<const TLabel&>(control));
    case TControlKind::Gauge:
        // The sunken frame lies one pixel outside the box.
        return ToQRect(control.BoundsRect()).adjusted(-1, -1, 1, 1);
    default:
        return ToQRect(control.BoundsRect());
    }
}

QRect GraphicPainter::DirtyRect(const TControl& control)
{
    QRect rect = Extent(control);
    if (const auto last = drawn_.find(&control); last != drawn_.end())
        rect |= last->second;
    return rect;
}

bool GraphicPainter::Covered(const TControl& control) const
{
    const QRect extent = Extent(control);
    bool later = false;
    for (const auto& c : form_.Controls()) {
        if (c.get() == &control) {
            later = true;
            continue;
        }
        if (later && c->Kind() == TControlKind::Image && c->Parent() == control.Parent() && c->Visible() &&
            ToQRect(c->BoundsRect()).contains(extent))
            return true;
    }
    return false;
}

void GraphicPainter::Paint(QPainter& painter, const TWinControl* parent, const QRect& dirty)
{
    // From the last control to the first, with the pictures met so far: the
    // ones that would cover a control. Then painted first to last.
    std::vector<QRect> pictures;
    std::vector<const TControl*> shown;
    const auto& controls = form_.Controls();
    for (auto c = controls.rbegin(); c != controls.rend(); ++c) {
        const TControl& control = **c;
        if (control.IsWindowed() || control.Parent() != parent || !control.Visible())
            continue;
        const QRect extent = Extent(control);
        const bool covered =
            std::any_of(pictures.begin(), pictures.end(), [&](const QRect& p) { return p.contains(extent); });
        if (control.Kind() == TControlKind::Image)
            pictures.push_back(ToQRect(control.BoundsRect()));
        if (!covered && extent.intersects(dirty))
            shown.push_back(&control);
    }
    for (auto c = shown.rbegin(); c != shown.rend(); ++c) {
        painter.save();
        PaintControl(painter, **c);
        painter.restore();
    }
}

void GraphicPainter::PaintControl(QPainter& painter, const TControl& control)
{
    switch (control.Kind()) {
    case TControlKind::Label:
        PaintLabel(painter, static_cast<const TLabel&>(control));
        break;
    case TControlKind::Shape:
        PaintShape(painter, static_cast<const TShape&>(control));
        break;
    case TControlKind::Image:
        PaintImage(painter, static_cast<const TImage&>(control));
        break;
    case TControlKind::Gauge:
        PaintGauge(painter, static_cast<const TGauge&>(control));
        break;
    default:
        break;
    }
}

QColor GraphicPainter::ParentColor(const TControl& control) const
{
    const TWinControl* parent = control.Parent();
    if (parent && parent->Kind() == TControlKind::Panel)
        return ToQColor(static_cast<const TPanel*>(parent)->Color());
    if (parent && parent->Kind() == TControlKind::GroupBox)
        return ToQColor(static_cast<const TGroupBox*>(parent)->Color());
    return ToQColor(form_.Color());
}

void GraphicPainter::PaintLabel(QPainter& painter, const TLabel& label)
{
    const QRect extent = LabelExtent(label);
    drawn_[&label] = extent;
    if (!label.Transparent())
        painter.fillRect(extent, ParentColor(label));
    painter.setPen(ToQColor(label.Font().Color));
    DrawText(painter, extent, LabelFlags, FromUtf8(label.Caption()), ToDrawFont(label.Font()));
}

void GraphicPainter::PaintShape(QPainter& painter, const TShape& shape) const
{
    const QRect circle = CircleRect(shape);
    if (circle.isEmpty())
        return;
    // Aliased like the classic desktop, so every inner pixel has the exact fill.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ToQColor(shape.PenColor()), 0));
    painter.setBrush(ToQColor(shape.BrushColor()));
    painter.drawEllipse(circle.adjusted(0, 0, -1, -1));
}

void GraphicPainter::PaintImage(QPainter& painter, const TImage& image)
{
    const QRect box = ToQRect(image.BoundsRect());
    // Once the window has its own copy, the decoded picture is never asked
    // for again: asking would decode it anew and keep it.
    auto cached = pictures_.find(&image);
    if (cached == pictures_.end()) {
        const TRgbImage* picture = image.Picture();
        if (!picture || picture->Width <= 0 || picture->Height <= 0) {
            painter.fillRect(box, ToQColor(image.Placeholder()));
            return;
        }
        const QImage source(picture->Pixels.data(), picture->Width, picture->Height, picture->Width * 3,
                            QImage::Format_RGB888);
        // Kept in three bytes a pixel, as decoded: a window repaints small
        // boxes of its pictures, converted as they are drawn.
        QImage fitted = image.Stretch() ? source.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                        : source.copy();
        cached = pictures_.emplace(&image, std::move(fitted)).first;
        // The window draws from its own copy from now on.
        image.ReleasePicture();
    }
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawImage(box.topLeft(), cached->second);
}

void GraphicPainter::PaintGauge(QPainter& painter, const TGauge& gauge) const
{
    const QRect box = ToQRect(gauge.BoundsRect());
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Thin sunken frame just outside the box.
    const QRect outer = box.adjusted(-1, -1, 0, 0);
    painter.setPen(ButtonShadow());
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(ButtonHighlight());
    painter.drawLine(outer.bottomLeft() + QPoint(0, 1), outer.bottomRight() + QPoint(1, 1));
    painter.drawLine(outer.topRight() + QPoint(1, 0), outer.bottomRight() + QPoint(1, 1));
    // One-pixel black border inside it, then the background and the bar.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect inner = box.adjusted(1, 1, -1, -1);
    painter.fillRect(inner, ToQColor(gauge.BackColor()));
    const long long range = gauge.MaxValue() - gauge.MinValue();
    const int bar = static_cast<int>(inner.width() * (gauge.Progress() - gauge.MinValue()) / range);
    painter.fillRect(QRect(inner.topLeft(), QSize(bar, inner.height())), ToQColor(gauge.ForeColor()));
    // A white pen XORed over the picture inverts every pixel of the text:
    // black over white, magenta over lime.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    DrawText(painter, inner, Qt::AlignCenter | Qt::TextSingleLine,
             QString::number(gauge.PercentDone()) + QLatin1Char('%'), ToDrawFont(gauge.Font()));
}

}  // namespace qtforms
