#include "controls.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace formdemo {

TextBox::TextBox(const QString &name, const QString &text, QWidget *parent) : QLineEdit(text, parent)
{
    setObjectName(name);
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit lostFocus();
}

JogButton::JogButton(const QString &name, const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setObjectName(name);
}

void JogButton::mousePressEvent(QMouseEvent *event)
{
    QPushButton::mousePressEvent(event);
    event->accept();
    emit mouseDown();
}

void JogButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    event->accept();
    emit mouseUp();
}

}  // namespace formdemo
