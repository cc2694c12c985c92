// Small control classes that report the events the windows act on.
#pragma once

#include <QLineEdit>
#include <QPushButton>

namespace formdemo {

// A text box that reports losing the focus to another control of the
// program (not the window losing activation).
class TextBox final : public QLineEdit {
    Q_OBJECT
public:
    TextBox(const QString &name, const QString &text, QWidget *parent);

signals:
    void lostFocus();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

// A button that reports mouse down and mouse up of any mouse button, the up
// wherever the pointer is by then.
class JogButton final : public QPushButton {
    Q_OBJECT
public:
    JogButton(const QString &name, const QString &caption, QWidget *parent);

signals:
    void mouseDown();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

}  // namespace formdemo
