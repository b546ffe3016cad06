#include "ControlWidgets.h"

#include "Dib.h"
#include "Fonts.h"
#include "GraphicPainter.h"
#include "Palette.h"

#include <QBitmap>
#include <QImage>
#include <QKeySequence>
#include <QPainter>
#include <QPaintEvent>

#include <span>
#include <string>

namespace qtforms {
namespace {

// Qt tells a listening screen reader of every name a widget is given, a
// new one or the same again.
void SetAccessibleName(QWidget& widget, const std::string& name)
{
    const QString text = FromUtf8(name);
    if (widget.accessibleName() != text)
        widget.setAccessibleName(text);
}

}  // namespace

ButtonWidget::ButtonWidget(TButton& button, IInput* const& input, QWidget* parent)
    : QPushButton(parent), button_(button), input_(input)
{
    setGeometry(ToQRect(button.BoundsRect()));
    setFont(ToDrawFont(button.Font()).font);
    // Focus moves only as the forms layer says: by its Tab order, its
    // mnemonics and its clicks. A mouse press alone does not take it.
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
    if (button.Kind() == TControlKind::BitBtn)
        SetGlyph();
    connect(this, &QPushButton::clicked, this, [this] {
        if (IInput* input = input_)
            input->Click(button_);
    });
    Sync();
}

void ButtonWidget::SetGlyph()
{
    const auto glyph = static_cast<const TBitBtn&>(button_).Glyph();
    if (glyph.empty())
        return;
    QImage image = ImageFromBmp(glyph);
    if (image.isNull())
        image = QImage::fromData(glyph.data(), static_cast<int>(glyph.size()), "BMP");
    if (image.isNull())
        return;
    // The colour of the bottom-left pixel is the glyph's transparent colour.
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    setIcon(QIcon(pixmap));
    setIconSize(image.size());
}

void ButtonWidget::Sync()
{
    const QString caption = FromUtf8(button_.Caption());
    if (text() != caption) {
        setText(caption);
        // The forms layer handles mnemonics itself; a Qt shortcut as well
        // would click the button a second time.
        setShortcut(QKeySequence());
    }
    SetAccessibleName(*this, button_.AccessibleName());
    setEnabled(button_.Enabled());
    setVisible(button_.Visible());
}

ContainerWidget::ContainerWidget(TWinControl& control, GraphicPainter& painter, QWidget* parent)
    : QWidget(parent), control_(control), painter_(painter)
{
    setGeometry(ToQRect(control.BoundsRect()));
    setAttribute(Qt::WA_OpaquePaintEvent);
    Sync();
}

void ContainerWidget::Sync()
{
    SetAccessibleName(*this, control_.AccessibleName());
    setEnabled(control_.Enabled());
    setVisible(control_.Visible());
    update();
}

void ContainerWidget::ChildChanged(const TControl& child)
{
    if (isVisible() && !painter_.Covered(child))
        update(painter_.DirtyRect(child));
}

void ContainerWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (control_.Kind() == TControlKind::Panel)
        PaintPanel(painter, static_cast<const TPanel&>(control_));
    else
        PaintGroupBox(painter, static_cast<const TGroupBox&>(control_));
    painter_.Paint(painter, &control_, event->rect());
}

void ContainerWidget::PaintPanel(QPainter& painter, const TPanel& panel)
{
    const QRect all = rect();
    painter.fillRect(all, ToQColor(panel.Color()));
    // Raised bevel, one pixel wide.
    painter.setPen(ButtonHighlight());
    painter.drawLine(all.topLeft(), all.topRight());
    painter.drawLine(all.topLeft(), all.bottomLeft());
    painter.setPen(ButtonShadow());
    painter.drawLine(all.bottomLeft(), all.bottomRight());
    painter.drawLine(all.topRight(), all.bottomRight());
    painter.setPen(ToQColor(panel.Font().Color));
    DrawText(painter, all, Qt::AlignCenter | Qt::TextSingleLine, FromUtf8(panel.Caption()), ToDrawFont(panel.Font()));
}

void ContainerWidget::PaintGroupBox(QPainter& painter, const TGroupBox& box)
{
    const QRect all = rect();
    const QColor color = ToQColor(box.Color());
    painter.fillRect(all, color);
    const DrawFont font = ToDrawFont(box.Font());
    const QString caption = FromUtf8(box.Caption());
    const QSize text = TextSize(caption, font);
    // Etched frame from the middle of the caption line down.
    const int top = text.height() / 2;
    painter.setPen(ButtonShadow());
    // An aliased one-pixel outline of QRect(x, y, w, h) covers w + 1 columns.
    painter.drawRect(QRect(0, top, all.width() - 2, all.height() - top - 2));
    painter.setPen(ButtonHighlight());
    painter.drawRect(QRect(1, top + 1, all.width() - 2, all.height() - top - 2));
    if (caption.isEmpty())
        return;
    const QRect textRect(8, 0, text.width(), text.height());
    painter.fillRect(textRect, color);
    painter.setPen(ToQColor(box.Font().Color));
    DrawText(painter, textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption, font);
}

QWidget* CreateControlWidget(TWinControl& control, GraphicPainter& painter, IInput* const& input, QWidget* parent)
{
    switch (control.Kind()) {
    case TControlKind::Button:
    case TControlKind::BitBtn:
        return new ButtonWidget(static_cast<TButton&>(control), input, parent);
    default:
        return new ContainerWidget(control, painter, parent);
    }
}

void SyncControlWidget(QWidget& widget)
{
    if (auto* button = qobject_cast<ButtonWidget*>(&widget))
        button->Sync();
    else if (auto* container = qobject_cast<ContainerWidget*>(&widget))
        container->Sync();
}

}  // namespace qtforms
