// teach_dialog.h - jogging the axes by hand and recording the reached
// positions as points, then copying them into the main point table.
#pragma once

#include "command_layer.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;

namespace dlgdemo {

class CellEditor;
class PointGrid;
class Prompts;

// Holds references to the layer, the prompts and the main table, which must outlive it: even the
// destructor may write to the layer.
class TeachDialog : public QDialog {
    Q_OBJECT

public:
    TeachDialog(CommandLayer &layer, Prompts &prompts, PointGrid &pointTable, QWidget *parent = nullptr);
    ~TeachDialog() override;

    // The dialog's own grid, not the main table that Export fills.
    PointGrid &Table() { return *m_grid; }
    bool Jogging() const { return m_jogging; }
    int NextPointRow() const { return m_nextPointRow; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void StartJog(int16_t axis, bool positive);
    void StopJog();
    void SetRatios();
    void Capture();
    void Export();
    void Say(const char *text);

    CommandLayer &m_layer;
    Prompts &m_prompts;
    PointGrid &m_pointTable;
    // Keyed by control id; m_grid and m_editor point at two of its entries.
    QHash<int, QWidget *> m_controls;
    PointGrid *m_grid = nullptr;
    CellEditor *m_editor = nullptr;
    // The control of the last left press; StopJog releases this button.
    int m_pressedControl = 0;
    // Meaningful only while m_jogging is true.
    int16_t m_jogAxis = 0;
    bool m_jogging = false;
    // Starts at 1 because row 0 is the header; only Capture advances it.
    int m_nextPointRow = 1;
};

}  // namespace dlgdemo
