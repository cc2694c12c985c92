/*
 * Draws the same picture at 16, 32 and 48 pixels, from coordinates that are fractions of the size,
 * and gathers the results in one icon.
 */
#include "program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace dlgdemo {

// Three axis arrows on a blue tile.
QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined content, so the corners outside the rounded tile need this
        // fill.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x1f, 0x5f, 0xa8));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        // A 48 pixel icon gets a pen 4 wide, a 16 pixel one 1.33.
        QPen pen(Qt::white, std::max(1.0, size / 12.0));
        painter.setPen(pen);
        const QPointF origin(size * 0.35, size * 0.68);
        painter.drawLine(origin, QPointF(size * 0.85, size * 0.68));  // X
        painter.drawLine(origin, QPointF(size * 0.35, size * 0.15));  // Z
        painter.drawLine(origin, QPointF(size * 0.12, size * 0.88));  // Y
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace dlgdemo
