// Dialog1, the teach window: jog the axes, set their jog ratios, capture
// encoder positions as points and export them into the main point table.
#pragma once

#include "point_grid.h"
#include "prompts.h"
#include "session.h"

#include <QWidget>

#include <functional>

namespace formdemo {

class FlexGrid;
class TextBox;

class TeachWindow final : public QWidget {
    Q_OBJECT
public:
    // `showMain` brings the main window back when this one closes.
    TeachWindow(Session &session, Prompts &prompts, PointGrid &pointTable, std::function<void()> showMain);

    FlexGrid *teachTable() const { return m_grid; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void jog(int16_t axis, bool negative);
    void stopJog(int16_t axis);
    void stopAllJogs();
    void setRatios();
    void capture();
    void exportPoints();
    void returnToMain();
    void editCell();
    void leaveEditor();

    Session &m_session;
    Prompts &m_prompts;
    PointGrid &m_pointTable;
    std::function<void()> m_showMain;

    TextBox *m_ratios[3] = {};   // Text1 … Text3
    FlexGrid *m_grid = nullptr;  // MSHFlexGrid1
    TextBox *m_text4 = nullptr;  // cell editor

    int m_nextPointRow = 1;        // NextPointRow
    bool m_pointsExported = true;  // PointsExported
    int m_editRow = 0;
    int m_editCol = 0;
    unsigned m_jogging = 0;  // bit per axis with a jog under way
};

}  // namespace formdemo
