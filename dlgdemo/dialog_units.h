// dialog_units.h - dialog layouts in dialog units, converted to pixels the
// way dialog base units are: one horizontal unit is a quarter of the dialog
// font's average character width, one vertical unit an eighth of its height.
#pragma once

#include <QFont>
#include <QRect>

namespace dlgdemo {

// "宋体" at 9 points, or the installed CJK font that stands in for it.
QFont DialogFont();

class DialogUnits {
public:
    explicit DialogUnits(const QFont &font);

    int X(int units) const { return MulDiv(units, m_baseX, 4); }
    int Y(int units) const { return MulDiv(units, m_baseY, 8); }
    QRect ToPixels(int x, int y, int w, int h) const { return {X(x), Y(y), X(w), Y(h)}; }

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

private:
    // a * b / c rounded to the nearest integer, as the window system does.
    static int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

    int m_baseX;
    int m_baseY;
};

}  // namespace dlgdemo
