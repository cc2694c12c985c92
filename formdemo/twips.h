// Layouts are given in twips (1/1440 inch) and placed in pixels at the
// screen's logical DPI.
#pragma once

#include <QRect>

class QWidget;

namespace formdemo {

int TwipsToPixels(int twips, int dpi);

// Places `widget` at left, top inside its parent with the given size.
void Place(QWidget *widget, int left, int top, int width, int height);
// Fixes the client area of a window.
void SetClientSize(QWidget *window, int width, int height);
// Twips in the pixels of `widget`'s screen, horizontally and vertically.
int TwipsX(const QWidget *widget, int twips);
int TwipsY(const QWidget *widget, int twips);

// Moves a window to the middle of its screen's available area.
void CenterOnScreen(QWidget *window);
}  // namespace formdemo
