// Small control classes that report the events the windows act on.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class QLabel;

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

// A frame as on a form: its caption sits on the top edge of the border, so
// controls placed near the frame's top lie inside the border, not across it.
class Frame final : public QGroupBox {
    Q_OBJECT
public:
    Frame(const QString &name, const QString &caption, QWidget *parent);
};

// Sets a placed label's text in a smaller font where the system font is too
// wide for the label, so the end of the text is not cut off.
void ShrinkToFit(QLabel *label);

// Named controls placed on a form in twips, at the form's standard heights.
Frame *AddFrame(QWidget *parent, const char *name, const QString &caption, int left, int top, int width, int height);
// A label 255 high, its text shrunk to fit.
QLabel *AddLabel(QWidget *parent, const char *name, const QString &caption, int left, int top, int width);
// A text box 270 high.
TextBox *AddTextBox(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                    const QString &tip = {});
// A button 375 high that is never a dialog's automatic default, so Enter does
// not press whichever button has the focus.
QPushButton *AddButton(QWidget *parent, const char *name, const QString &caption, int left, int top, int width,
                       const QString &tip = {});

}  // namespace formdemo
