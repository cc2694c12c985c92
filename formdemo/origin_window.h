// Dialog, the origin window: home search of one axis in either direction
// with the operator's homing code, or the current position as origin.
#pragma once

#include "prompts.h"
#include "session.h"

#include <QDialog>

class QRadioButton;

namespace formdemo {

class TextBox;

class OriginWindow final : public QDialog {
    Q_OBJECT
public:
    OriginWindow(Session &session, Prompts &prompts, QWidget *parent);

private:
    void selectAxis(int16_t axis);
    void showHomeSeq();
    void search(bool negative);
    void setOrigin();

    Session &m_session;
    Prompts &m_prompts;
    TextBox *m_text1 = nullptr;
    int16_t m_homeAxis = 0;  // HomeAxis
};

}  // namespace formdemo
