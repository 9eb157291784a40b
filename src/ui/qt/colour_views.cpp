/*
 * Draws colours in two forms: a small icon of side-by-side parts, and a row of chips that can be
 * pressed and show tooltips. In the row, chipRect alone decides where a chip lies, and painting,
 * hit testing and tooltips all ask it, so they cannot disagree. setChips replaces the data, and a
 * press reports the chip's index in that data through onPress.
 */
#include "colour_views.h"

#include "layout.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <optional>

namespace ui {

namespace {

QColor qtColour(const wizard::Colour& colour) {
    return {colour.red, colour.green, colour.blue};
}

// A colour the palette cannot tell shows as the window's own background,
// hatched, so that it is never taken for a colour of the game.
void fill(QPainter& painter, const QRect& rect, const std::optional<wizard::Colour>& colour,
          const QPalette& palette) {
    if (colour) {
        painter.fillRect(rect, qtColour(*colour));
        return;
    }
    painter.fillRect(rect, palette.color(QPalette::Window));
    // The pattern paints only its strokes, so the plain background has to be laid down first.
    painter.fillRect(rect, QBrush(palette.color(QPalette::Dark), Qt::BDiagPattern));
}

// An outline one pixel wide inside `rect`, so that a white shows on white.
void outline(QPainter& painter, const QRect& rect, const QColor& colour) {
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the
    // shrinking.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

}  // namespace

QIcon swatchIcon(const wizard::Swatch& swatch) {
    if (swatch.empty()) {
        return {};
    }
    QPixmap pixmap(kSwatchSize);
    QPainter painter(&pixmap);
    const int width = kSwatchSize.width();
    const int parts = static_cast<int>(swatch.size());
    for (int i = 0; i < parts; ++i) {
        // Multiplying before dividing leaves no gap: a width of 20 in three parts would give edges
        // 0, 6, 13 and 20. The parts must cover everything, as a new pixmap's content is
        // undefined.
        const int left = i * width / parts;
        const int right = (i + 1) * width / parts;
        painter.fillRect(QRect(left, 0, right - left, kSwatchSize.height()),
                         qtColour(swatch[static_cast<std::size_t>(i)]));
    }
    outline(painter, pixmap.rect(), QColor(0, 0, 0, 110));
    // The painter has to release the pixmap before the icon copies it.
    painter.end();
    return QIcon(pixmap);
}

ColourChips::ColourChips(QWidget* parent) : QWidget(parent) {}

void ColourChips::setChips(std::vector<wizard::ColourChip> chips) {
    m_chips = std::move(chips);
    update();
}

// The offset is summed in twips and rounded once, so rounding errors do not add up along the row.
// The index is not checked.
QRect ColourChips::chipRect(std::size_t index) const {
    const int left = static_cast<int>(index) * (wizard::kChipWidth + wizard::kChipSpacing);
    return {px(left), 0, px(wizard::kChipWidth), height()};
}

// The spacing between chips belongs to none of them and gives nothing.
std::optional<std::size_t> ColourChips::chipAt(const QPoint& point) const {
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (chipRect(i).contains(point)) {
            return i;
        }
    }
    return std::nullopt;
}

QString ColourChips::toolTipAt(const QPoint& point) const {
    if (const std::optional<std::size_t> chip = chipAt(point)) {
        return QString::fromStdString(m_chips[*chip].tooltip);
    }
    return toolTip();
}

void ColourChips::mousePressEvent(QMouseEvent* event) {
    const std::optional<std::size_t> chip = chipAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && chip && onPress) {
        onPress(*chip);
        return;
    }
    // Any other press goes to the base class, which passes it on to the parent.
    QWidget::mousePressEvent(event);
}

bool ColourChips::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    QRect area = rect();
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (chipRect(i).contains(help->pos())) {
            area = chipRect(i);
        }
    }
    // Kept to its chip: moving on to the next chip shows that chip's numbers.
    QToolTip::showText(help->globalPos(), toolTipAt(help->pos()), this, area);
    return true;
}

void ColourChips::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        const QRect chip = chipRect(i);
        const std::vector<std::optional<wizard::Colour>> bands = wizard::chipBands(m_chips[i]);
        const int count = static_cast<int>(bands.size());
        for (int band = 0; band < count; ++band) {
            // A height of 25 with two bands gives rows 0 to 11 and 12 to 24, so the last band
            // always ends at the chip's edge.
            const int top = chip.top() + band * chip.height() / count;
            const int bottom = chip.top() + (band + 1) * chip.height() / count;
            fill(painter, QRect(chip.left(), top, chip.width(), bottom - top),
                 bands[static_cast<std::size_t>(band)], palette());
        }
        // Drawn after the bands, which would otherwise cover it.
        outline(painter, chip, palette().color(QPalette::Dark));
    }
}

}  // namespace ui
