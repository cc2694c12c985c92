// param_dialog.h - the motion limits of X, Y and Z: maximum velocity,
// acceleration and jerk, read at opening and written on request.
#pragma once

#include "command_layer.h"

#include <QDialog>
#include <QHash>

namespace dlgdemo {

class Prompts;

class ParamDialog : public QDialog {
    Q_OBJECT

public:
    ParamDialog(CommandLayer &layer, Prompts &prompts, QWidget *parent = nullptr);

private:
    void WriteLimits();

    CommandLayer &m_layer;
    Prompts &m_prompts;
    QHash<int, QWidget *> m_controls;
};

}  // namespace dlgdemo
