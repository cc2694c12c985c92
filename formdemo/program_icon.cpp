/*
 * Draws the 32 by 32 pixel icon in code, as three blue lines from a common corner and an orange
 * dot, so no image file is needed.
 */
#include "program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace formdemo {

QIcon ProgramIcon() {
    // QPixmap needs the application object, so call this only once that exists.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x60, 0xc0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(8, 24, 29, 24);  // X
    painter.drawLine(8, 24, 8, 3);    // Z
    painter.drawLine(8, 24, 2, 30);   // Y
    painter.setBrush(QColor(0xe0, 0x60, 0x20));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(20, 12), 5, 5);
    return QIcon(pixmap);
}

}  // namespace formdemo
