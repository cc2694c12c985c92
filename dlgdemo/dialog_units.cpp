#include "dialog_units.h"

#include <QFontMetrics>
#include <QStringList>

namespace dlgdemo {

QFont DialogFont() {
    QFont font;
    // SimSun's Latin glyphs are half an em wide; the fixed-width Latin of
    // WenQuanYi Zen Hei Mono keeps those metrics where SimSun is missing.
    const char *const families[] = {"宋体",
                                    "SimSun",
                                    "NSimSun",
                                    "WenQuanYi Zen Hei Mono",
                                    "WenQuanYi Zen Hei",
                                    "Noto Sans Mono CJK SC",
                                    "Noto Sans CJK SC"};
    QStringList list;
    for (const char *family : families) list << QString::fromUtf8(family);
    font.setFamilies(list);
    font.setPointSize(9);
    return font;
}

DialogUnits::DialogUnits(const QFont &font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = (letters / 26 + 1) / 2;
    m_baseY = metrics.height();
}

}  // namespace dlgdemo
