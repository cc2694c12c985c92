/*
 * Runs the teach window, where the operator jogs the axes, stores their positions as points and
 * copies those to the main table. Pressing and releasing a jog button calls jog and stopJog, and
 * m_jogging records which axes still need a stop. capture writes to the row m_nextPointRow and
 * clears m_pointsExported; exportPoints sets it again, and returnToMain asks for confirmation
 * while it is clear. Closing the window stops the recorded jogs and brings the main window back.
 */
#include "teach_window.h"

#include "cell_editor.h"
#include "controls.h"
#include "conversions.h"
#include "flex_grid.h"
#include "point_table.h"
#include "twips.h"

#include <QCloseEvent>

namespace formdemo {
namespace {

// The header row and five empty points, point1 to point5.
constexpr int kStartRows = 6;

QString Axis(int16_t axis) { return QString::number(axis); }

}  // namespace

// session, prompts and pointTable are kept as references and must outlive the window. It has no
// parent to delete it, so WA_DeleteOnClose below does that.
TeachWindow::TeachWindow(Session &session, Prompts &prompts, PointGrid &pointTable, std::function<void()> showMain)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_session(session),
      m_prompts(prompts),
      m_pointTable(pointTable),
      m_showMain(std::move(showMain)) {
    setObjectName(QStringLiteral("Dialog1"));
    setWindowTitle(QStringLiteral("Velmo_示教"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetClientSize(this, 9030, 4050);

    AddFrame(this, "Frame1", QStringLiteral("点动"), 120, 120, 3015, 1695);
    static constexpr struct {
        const char *name;
        const char *caption;
        int left, top;
        int16_t axis;
        bool negative;
    } kJogs[] = {{"Command4", "Y-", 960, 360, 1, true},   {"Command6", "Z-", 2400, 360, 2, true},
                 {"Command2", "X-", 240, 720, 0, true},   {"Command3", "X+", 1680, 720, 0, false},
                 {"Command5", "Y+", 960, 1200, 1, false}, {"Command7", "Z+", 2400, 1200, 2, false}};
    for (const auto &jogButton : kJogs) {
        auto *button = new JogButton(QLatin1String(jogButton.name), QLatin1String(jogButton.caption), this);
        button->setAutoDefault(false);
        Place(button, jogButton.left, jogButton.top, 615, 375);
        const int16_t axis = jogButton.axis;
        const bool negative = jogButton.negative;
        connect(button, &JogButton::mouseDown, this, [this, axis, negative] { jog(axis, negative); });
        connect(button, &JogButton::mouseUp, this, [this, axis] { stopJog(axis); });
    }

    static constexpr struct {
        const char *label;
        const char16_t *caption;
        const char *box;
        int top;
    } kRatios[] = {{"Label1", u"X轴比率:", "Text1", 1920},
                   {"Label2", u"Y轴比率:", "Text2", 2400},
                   {"Label3", u"Z轴比率:", "Text3", 2880}};
    for (int i = 0; i < 3; ++i) {
        AddLabel(this, kRatios[i].label, QString::fromUtf16(kRatios[i].caption), 480, kRatios[i].top, 735);
        m_ratios[i] = AddTextBox(this, kRatios[i].box, QLatin1String(kRatios[i].box), 1320, kRatios[i].top, 1095);
    }
    QPushButton *command8 = AddButton(this, "Command8", QStringLiteral("设置比率"), 840, 3360, 1455);
    QPushButton *command1 = AddButton(this, "Command1", QStringLiteral("存入点坐标"), 3000, 3360, 1455);
    QPushButton *command9 = AddButton(this, "Command9", QStringLiteral("导出坐标"), 4680, 3360, 1335);
    QPushButton *okButton = AddButton(this, "OKButton", QStringLiteral("返回"), 7560, 3360, 1215);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    Place(m_grid, 3240, 120, 5655, 3015);
    // Created after the grid, so that as a later sibling it is stacked above the cells it covers.
    // It stays hidden until a cell is edited.
    m_text4 = AddTextBox(this, "Text4", QStringLiteral("Text4"), 4200, 2160, 1215);
    m_text4->hide();

    connect(command8, &QPushButton::clicked, this, &TeachWindow::setRatios);
    connect(command1, &QPushButton::clicked, this, &TeachWindow::capture);
    connect(command9, &QPushButton::clicked, this, &TeachWindow::exportPoints);
    connect(okButton, &QPushButton::clicked, this, &TeachWindow::returnToMain);
    connect(m_grid, &FlexGrid::cellDoubleClicked, this, &TeachWindow::editCell);
    connect(m_text4, &TextBox::lostFocus, this, &TeachWindow::leaveEditor);

    // Set-up.
    m_nextPointRow = 1;
    SetUpPointTable(*m_grid, kStartRows);
    m_grid->setColumnWidthsTwips(800, 1500);
    if (m_session.Connected()) {
        for (int16_t axis = 0; axis < 3; ++axis) {
            int32_t value = 0;
            m_session.ReadParam(QStringLiteral("jogscale"), axis, value);
            m_ratios[axis]->setText(JogToScale(value));
        }
        // SendWrite dispatches pending events, so handlers may run before this constructor ends.
        // The controls, connections and table therefore have to be complete by this point.
        for (int16_t axis = 0; axis < 3; ++axis) m_session.SendWrite(QStringLiteral("wr profile 2 ") + Axis(axis));
    }
    m_pointsExported = true;
    CenterOnScreen(this);
}

void TeachWindow::jog(int16_t axis, bool negative) {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    // A negative jog of the Z axis sends "wr jog 20h 2" and sets bit 2, so m_jogging gains the
    // value 4.
    m_session.WriteDirect((negative ? QStringLiteral("wr jog 20h ") : QStringLiteral("wr jog 10h ")) + Axis(axis));
    // The bit is set whatever the write returned, so a stop is still sent for a start that
    // reported an error.
    m_jogging |= 1u << axis;
}

void TeachWindow::stopJog(int16_t axis) {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    m_session.WriteDirect(QStringLiteral("wr jog 0 ") + Axis(axis));
    // Only this axis's bit is cleared; jogs recorded for the other axes stay marked.
    m_jogging &= ~(1u << axis);
}

// Covers the cases where a button's release may not arrive, such as a window that closes or loses
// activation. The connection is tested here as well because stopJog would otherwise show a message
// for each marked axis.
void TeachWindow::stopAllJogs() {
    for (int16_t axis = 0; axis < 3; ++axis)
        if ((m_jogging & (1u << axis)) != 0 && m_session.Connected()) stopJog(axis);
    m_jogging = 0;
}

void TeachWindow::setRatios() {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    static const QString kAxisRatios[] = {QStringLiteral("X轴比率"), QStringLiteral("Y轴比率"),
                                          QStringLiteral("Z轴比率")};
    // All three ratios are checked before the first write, so one that does not fit leaves every
    // axis unchanged.
    for (int axis = 0; axis < 3; ++axis) {
        if (!RatioFits(RatioOf(m_ratios[axis]->text()))) {
            m_prompts.Inform(this, RatioOutOfRange(kAxisRatios[axis]));
            return;
        }
    }
    // Writing ends at the first error, and axes already written keep their new scale: if Y fails,
    // X has changed and Z has not.
    int32_t rc = RC_OK;
    for (int16_t axis = 0; axis < 3 && rc == RC_OK; ++axis)
        rc = m_session.WriteDirect(QStringLiteral("wr jogscale ") + ScaleToJog(m_ratios[axis]->text()) + u' ' +
                                   Axis(axis));
    m_prompts.Inform(this, rc == RC_OK ? RatiosSet() : RatiosNotSet());
}

void TeachWindow::capture() {
    // With 6 rows the last index is 5, so the sixth capture adds point6. One new row suffices
    // because m_nextPointRow rises by one per capture.
    if (m_nextPointRow > m_grid->rows() - 1) AddPointRow(*m_grid);
    for (int16_t axis = 0; axis < 3; ++axis) {
        // Stays 0 with no device connected; the row is filled and counted all the same.
        int32_t value = 0;
        if (m_session.Connected()) m_session.ReadParam(QStringLiteral("encp"), axis, value);
        // Column 0 holds the row label, so axis 0 goes to column 1.
        m_grid->setText(m_nextPointRow, axis + 1, QString::number(value));
    }
    ++m_nextPointRow;
    m_pointsExported = false;
}

void TeachWindow::exportPoints() {
    // The whole grid is copied, not just the captured rows, so even unused starting rows overwrite
    // point1 to point5 of the main table.
    ExportPoints(*m_grid, m_pointTable);
    m_pointsExported = true;
}

void TeachWindow::returnToMain() {
    // The question appears only while points are not exported, and No keeps the window open.
    if (!m_pointsExported && !m_prompts.AskYesNo(this, NotExportedQuestion(), QuestionTitle())) return;
    m_showMain();
    // close() leads to closeEvent, which calls m_showMain again, so that callback must tolerate
    // two calls in a row.
    close();
}

// The cell's row and column are members because the edit ends in a later event, handled by
// leaveEditor.
void TeachWindow::editCell() { OpenCellEditor(*m_grid, *m_text4, m_editRow, m_editCol); }

void TeachWindow::leaveEditor() { CloseCellEditor(*m_grid, *m_text4, m_editRow, m_editCol); }

void TeachWindow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // This event comes for both gaining and losing activation; only the loss must stop the axes.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) stopAllJogs();
}

void TeachWindow::closeEvent(QCloseEvent *event) {
    // The window is deleted after this close, so this is the last chance to stop a running jog.
    stopAllJogs();
    m_showMain();
    event->accept();
}

}  // namespace formdemo
