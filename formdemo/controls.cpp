/*
 * Provides the controls the forms are built from, with helpers that create, name and place them.
 * The classes let the Qt base class handle an event first and then emit their own signal. The
 * helpers hand each control to its parent, which deletes it.
 */
#include "controls.h"

#include "twips.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

namespace formdemo {

TextBox::TextBox(const QString &name, const QString &text, QWidget *parent) : QLineEdit(text, parent) {
    setObjectName(name);
}

void TextBox::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // A popup such as the context menu takes the focus only for a while, so it does not count as
    // leaving the box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) emit lostFocus();
}

JogButton::JogButton(const QString &name, const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
    setObjectName(name);
}

void JogButton::mousePressEvent(QMouseEvent *event) {
    QPushButton::mousePressEvent(event);
    // QPushButton ignores presses of buttons other than the left, and an ignored press would
    // travel on to the parent; accepting it keeps it here.
    event->accept();
    emit mouseDown();
}

void JogButton::mouseReleaseEvent(QMouseEvent *event) {
    QPushButton::mouseReleaseEvent(event);
    event->accept();
    emit mouseUp();
}

Frame::Frame(const QString &name, const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {
    setObjectName(name);
    // Half the caption's height as top margin puts the border at the caption's middle: a height of
    // 16 gives 8 pixels. The same value indents the caption.
    const int half = fontMetrics().height() / 2;
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: %2px; padding: 0 2px; }")
                      .arg(half)
                      .arg(half));
}

// Goes down in half-point steps until the text fits or the size reaches 6, so a 9 point font takes
// at most six steps. Very long text can still be cut off.
void ShrinkToFit(QLabel *label) {
    constexpr double kSmallest = 6.0;
    QFont font = label->font();
    // A font sized in pixels reports -1 here and is left alone.
    if (font.pointSizeF() <= 0) return;
    while (font.pointSizeF() > kSmallest && QFontMetrics(font).horizontalAdvance(label->text()) > label->width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}

Frame *AddFrame(QWidget *parent, const char *name, const QString &caption, int left, int top, int width, int height) {
    auto *frame = new Frame(QLatin1String(name), caption, parent);
    Place(frame, left, top, width, height);
    return frame;
}

QLabel *AddLabel(QWidget *parent, const char *name, const QString &caption, int left, int top, int width) {
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    Place(label, left, top, width, 255);
    // Must follow Place, since the fit is measured against the label's final width.
    ShrinkToFit(label);
    return label;
}

TextBox *AddTextBox(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                    const QString &tip) {
    auto *box = new TextBox(QLatin1String(name), text, parent);
    box->setToolTip(tip);
    Place(box, left, top, width, 270);
    return box;
}

QPushButton *AddButton(QWidget *parent, const char *name, const QString &caption, int left, int top, int width,
                       const QString &tip) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setToolTip(tip);
    Place(button, left, top, width, 375);
    return button;
}

}  // namespace formdemo
