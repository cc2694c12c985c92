// Dialog2, the parameter window: maxvel, accel and jerk of the three axes,
// and the pause after each point of the automatic run.
#pragma once

#include "prompts.h"
#include "session.h"

#include <QDialog>

namespace formdemo {

class TextBox;

class ParameterWindow final : public QDialog {
    Q_OBJECT
public:
    ParameterWindow(Session &session, Prompts &prompts, QWidget *parent);

private:
    void apply();

    Session &m_session;
    Prompts &m_prompts;
    TextBox *m_values[9] = {};    // Text1 … Text9: per axis maxvel, accel, jerk
    TextBox *m_text10 = nullptr;  // pause in microseconds
};

}  // namespace formdemo
