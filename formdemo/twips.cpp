/*
 * Converts twips to pixels at each widget's own horizontal and vertical DPI, to place widgets and
 * size windows.
 */
#include "twips.h"

#include <QScreen>
#include <QWidget>

#include <cmath>

namespace formdemo {

int TwipsToPixels(int twips, int dpi) {
    // The double keeps the fraction for rounding to nearest: 100 twips at 96 DPI are 6.67, so 7.
    return static_cast<int>(std::lround(twips * static_cast<double>(dpi) / 1440.0));
}

int TwipsX(const QWidget *widget, int twips) { return TwipsToPixels(twips, widget->logicalDpiX()); }
int TwipsY(const QWidget *widget, int twips) { return TwipsToPixels(twips, widget->logicalDpiY()); }

void Place(QWidget *widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsX(widget, left), TwipsY(widget, top), TwipsX(widget, width), TwipsY(widget, height));
}

void SetClientSize(QWidget *window, int width, int height) {
    window->setFixedSize(TwipsX(window, width), TwipsY(window, height));
}

void CenterOnScreen(QWidget *window) {
    if (const QScreen *screen = window->screen()) {
        // Frame, not client area: move() also positions the outer corner, title bar included.
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

}  // namespace formdemo
