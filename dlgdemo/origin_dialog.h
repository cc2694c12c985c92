// origin_dialog.h - choosing an axis, setting its homing action code and
// starting the controller's origin search, or declaring the current
// position the origin.
#pragma once

#include "command_layer.h"

#include <QDialog>
#include <QHash>

namespace dlgdemo {

class Prompts;

class OriginDialog : public QDialog {
    Q_OBJECT

public:
    OriginDialog(CommandLayer &layer, Prompts &prompts, QWidget *parent = nullptr);

    int16_t HomeAxis() const { return m_homeAxis; }

private:
    void ChooseAxis(int16_t axis);
    void ShowHomeSeq();
    void Search(bool negative);
    void SetCurrentAsOrigin();
    void MarkHomeAxis();
    void Say(const char *text);

    CommandLayer &m_layer;
    Prompts &m_prompts;
    QHash<int, QWidget *> m_controls;
    int16_t m_homeAxis = 0;
};

}  // namespace dlgdemo
