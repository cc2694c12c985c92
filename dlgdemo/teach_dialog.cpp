/*
 * Jogs three axes while a button is held, sets their jog ratios, and captures positions into the
 * dialog's own grid, from which they can be copied to the caller's point table. The jog buttons
 * work through an application-wide event filter instead of clicked signals: a left press leads to
 * StartJog, and a release, a deactivated window, closing or destruction leads to StopJog. Both
 * find the button through m_pressedControl, so it has to be set before StartJog runs. The prompts
 * and the point table belong to the caller and must outlive the dialog.
 */
#include "teach_dialog.h"

#include "cell_editor.h"
#include "conversions.h"
#include "dialog_template.h"
#include "messages.h"
#include "point_grid.h"
#include "prompts.h"
#include "velmo/protocol/axis_words.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace dlgdemo {

namespace {

using K = ControlKind;

// Dialog resource 131.
constexpr ControlTemplate kControls[] = {
    {1, K::DefaultButton, "确定", 301, 132, 55, 15},
    {1018, K::Grid, nullptr, 106, 7, 250, 114},
    {1020, K::PushLikeCheck, "X+", 7, 7, 25, 25},
    {1021, K::PushLikeCheck, "X-", 7, 39, 25, 25},
    {1022, K::PushLikeCheck, "Y+", 41, 7, 25, 25},
    {1023, K::PushLikeCheck, "Y-", 41, 39, 25, 25},
    {1024, K::PushLikeCheck, "Z+", 75, 7, 25, 25},
    {1025, K::PushLikeCheck, "Z-", 75, 39, 25, 25},
    {kNoId, K::Label, "X轴比率:", 7, 78, 32, 8},
    {kNoId, K::Label, "Y轴比率:", 7, 94, 32, 8},
    {kNoId, K::Label, "Z轴比率:", 7, 109, 32, 8},
    {1026, K::Edit, nullptr, 47, 76, 40, 12},
    {1027, K::Edit, nullptr, 47, 91, 40, 12},
    {1028, K::Edit, nullptr, 47, 107, 40, 12},
    {1029, K::PushButton, "设置比率", 7, 132, 55, 15},
    {1030, K::PushButton, "获取坐标", 106, 132, 55, 15},
    {1031, K::PushButton, "导出坐标", 200, 132, 55, 15},
    {1046, K::CellEditor, nullptr, 91, 67, 43, 12},
};
constexpr DialogTemplate kTemplate{"示教", 363, 154, kControls};

struct JogButton {
    int id;
    int16_t axis;
    bool positive;
};
constexpr JogButton kJogButtons[] = {
    {1020, 0, true}, {1021, 0, false}, {1022, 1, true}, {1023, 1, false}, {1024, 2, true}, {1025, 2, false},
};

// Indexed by axis, as is kAxisLabels: box 1027 belongs to axis 1, Y.
constexpr int kRatioBoxes[] = {1026, 1027, 1028};
constexpr const char *kAxisLabels[] = {"X轴", "Y轴", "Z轴"};

const JogButton *JogButtonOf(int id) {
    for (const JogButton &button : kJogButtons) {
        if (button.id == id) return &button;
    }
    // Null tells eventFilter that the pressed control is no jog button, so the press goes on to
    // the control.
    return nullptr;
}

}  // namespace

TeachDialog::TeachDialog(CommandLayer &layer, Prompts &prompts, PointGrid &pointTable, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_layer(layer),
      m_prompts(prompts),
      m_pointTable(pointTable) {
    m_controls = BuildDialog(*this, kTemplate);
    // The casts are unchecked and rest on kControls: 1018 has to stay a Grid and 1046 a
    // CellEditor, just as the ids in kRatioBoxes have to stay Edits.
    m_grid = static_cast<PointGrid *>(m_controls[1018]);
    m_editor = static_cast<CellEditor *>(m_controls[1046]);
    InitPointGrid(*m_grid);
    BindCellEditing(*this, *m_grid, *m_editor);

    if (m_layer.IsConnected()) {
        for (int16_t axis = 0; axis < 3; ++axis) {
            int32_t scale = 0;
            m_layer.ReadParam("jogscale", axis, scale);
            static_cast<QLineEdit *>(m_controls[kRatioBoxes[axis]])->setText(JogRatioText(scale));
        }
    }

    const auto on = [this](int id, auto handler) {
        connect(static_cast<QPushButton *>(m_controls[id]), &QPushButton::clicked, this, handler);
    };
    on(1029, [this] { SetRatios(); });
    on(1030, [this] { Capture(); });
    on(1031, [this] { Export(); });
    // accept() ends in done(), so leaving by this button passes the jog check there too.
    on(1, [this] { accept(); });

    // Left button-downs and -ups of the dialog and its controls are seen
    // here before the controls see them.
    qApp->installEventFilter(this);
}

// The child widgets are deleted later, by the QWidget destructor, so StopJog can still reach the
// jog button here.
TeachDialog::~TeachDialog() {
    if (m_jogging) StopJog();
}

void TeachDialog::Say(const char *text) { m_prompts.Message(this, QString::fromUtf8(text)); }

// accept(), reject() and the title bar's close button all arrive here, so one check stops the axis
// however the user ends the dialog.
void TeachDialog::done(int result) {
    if (m_jogging) StopJog();
    QDialog::done(result);
}

// Once another window is active the release may not come back to this one, so losing activation
// already ends the jog.
bool TeachDialog::event(QEvent *event) {
    if (event->type() == QEvent::WindowDeactivate && m_jogging) StopJog();
    return QDialog::event(event);
}

bool TeachDialog::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // The second press of a quick pair arrives as a double-click and has to start a jog just as
    // the first did.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    // Installed on the application, the filter also sees objects that are not widgets; they have
    // to be sorted out before the cast to QWidget below.
    if (!watched->isWidgetType() || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton) return false;
    // While a jog lasts, a release anywhere in the program ends it (and the
    // mouse grab brings releases outside the program here too).
    if (type == QEvent::MouseButtonRelease) {
        // Outside a jog the release is passed on, because a push button needs it to emit clicked.
        if (!m_jogging) return false;
        StopJog();
        return true;
    }
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != this) return false;
    // The control that received the button-down: the dialog's own child
    // that holds the widget (a grid's viewport belongs to the grid).
    while (widget != this && widget->parentWidget() != this) widget = widget->parentWidget();
    m_pressedControl = ControlId(widget);
    if (const JogButton *jog = JogButtonOf(m_pressedControl)) {
        StartJog(jog->axis, jog->positive);
        // Returning true keeps the press from the button, so its checked state is set by StartJog
        // and StopJog alone.
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- jogging

void TeachDialog::StartJog(int16_t axis, bool positive) {
    auto *button = static_cast<QPushButton *>(m_controls.value(m_pressedControl));
    if (!m_layer.IsConnected()) {
        button->setChecked(false);
        Say(kNotConnected);
        return;
    }
    button->setChecked(true);
    // The flag and the axis are noted before anything is sent, so from the first write on StopJog
    // knows what to stop.
    m_jogging = true;
    m_jogAxis = axis;
    // Every release, wherever it happens, reaches the dialog while it holds
    // the mouse, so a jog never runs on without a held button.
    button->grabMouse();
    // The profile goes first, so that the axis is already in the jog profile when the direction
    // arrives.
    m_layer.WriteParam("profile", velmo::kProfileJog, axis);
    m_layer.WriteParam("jog", int32_t(positive ? velmo::kJogPositive : velmo::kJogNegative), axis);
}

void TeachDialog::StopJog() {
    // An id without a control gives null here and the cast passes it on, so the axis is still
    // stopped below when there is no button to release.
    if (auto *button = qobject_cast<QPushButton *>(m_controls.value(m_pressedControl))) {
        button->setChecked(false);
        button->releaseMouse();
    }
    m_jogging = false;
    if (m_layer.IsConnected()) m_layer.WriteParam("jog", 0, m_jogAxis);
}

// ---------------------------------------------------------------- buttons

void TeachDialog::SetRatios() {
    if (!m_layer.IsConnected()) {
        Say(kNotConnected);
        return;
    }
    // All three texts are converted before the first write, so a Z ratio out of range leaves X and
    // Y unchanged on the controller as well.
    int32_t values[3] = {};
    for (int axis = 0; axis < 3; ++axis) {
        const QString text = static_cast<QLineEdit *>(m_controls[kRatioBoxes[axis]])->text();
        const std::optional<int32_t> value = ScaleToJog(text.toStdString());
        if (!value) {
            m_prompts.Message(this, QString::fromUtf8(kRatioOutOfRange).arg(QString::fromUtf8(kAxisLabels[axis])));
            return;
        }
        values[axis] = *value;
    }
    // In the loop the write stands to the left of &&, so the remaining axes are still written
    // after one has failed; a single failure is enough to withhold the success message.
    bool allWritten = true;
    for (int16_t axis = 0; axis < 3; ++axis)
        allWritten = m_layer.WriteParam("jogscale", values[axis], axis) == 0 && allWritten;
    if (allWritten) Say(kRatioSet);
}

void TeachDialog::Capture() {
    if (!m_layer.IsConnected()) {
        Say(kNotConnected);
        return;
    }
    const int row = m_nextPointRow;
    // Row 0 is the header, so a grid of 16 rows ends at row 15: capturing into row 16 grows it to
    // 17 rows and labels the new one.
    if (row > m_grid->Rows() - 1) {
        m_grid->SetRows(row + 1);
        m_grid->SetTextMatrix(row, 0, PointLabel(row));
    }
    for (int16_t axis = 0; axis < 3; ++axis) {
        int32_t position = 0;
        m_layer.ReadParam("encp", axis, position);
        // Column 0 holds the row label, so axes 0 to 2 go to columns 1 to 3.
        m_grid->SetTextMatrix(row, axis + 1, QString::number(position));
    }
    m_nextPointRow = row + 1;
}

// Copies each row onto the same row number, replacing what the point table held there, even with
// empty cells. The table grows as needed but is not shortened: a grid of 10 rows copied onto a
// table of 20 leaves rows 10 to 19 as they were.
void TeachDialog::Export() {
    for (int row = 1; row < m_grid->Rows(); ++row) {
        if (row > m_pointTable.Rows() - 1) {
            m_pointTable.SetRows(row + 1);
            m_pointTable.SetTextMatrix(row, 0, PointLabel(row));
        }
        for (int col = 1; col <= 3; ++col) m_pointTable.SetTextMatrix(row, col, m_grid->TextMatrix(row, col));
    }
}

}  // namespace dlgdemo
