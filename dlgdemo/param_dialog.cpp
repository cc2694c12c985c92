/*
 * Shows three motion limits for each of three axes and writes them back when asked. One table ties
 * each parameter name to its boxes, and both the constructor and WriteLimits walk it in the same
 * order. Values are read only once, at opening, so later changes made elsewhere do not appear in
 * an open dialog.
 */
#include "param_dialog.h"

#include "conversions.h"
#include "dialog_template.h"
#include "messages.h"
#include "prompts.h"

#include <QLineEdit>
#include <QPushButton>

namespace dlgdemo {

namespace {

using K = ControlKind;

// Dialog resource 133.
constexpr ControlTemplate kControls[] = {
    {1, K::DefaultButton, "关闭", 183, 79, 50, 15},
    {kNoId, K::Label, "X轴", 96, 7, 12, 8},
    {kNoId, K::Label, "Y轴", 147, 7, 12, 8},
    {kNoId, K::Label, "Z轴", 201, 7, 12, 8},
    {kNoId, K::Label, "最大速度(maxvel):", 7, 23, 69, 8},
    {kNoId, K::Label, "加速度(accel):", 7, 43, 64, 8},
    {kNoId, K::Label, "加加速度(jerk):", 7, 63, 62, 8},
    {1032, K::Edit, nullptr, 79, 20, 48, 12},
    {1033, K::Edit, nullptr, 132, 20, 48, 12},
    {1034, K::Edit, nullptr, 185, 20, 48, 12},
    {1035, K::Edit, nullptr, 79, 40, 48, 12},
    {1036, K::Edit, nullptr, 132, 40, 48, 12},
    {1037, K::Edit, nullptr, 185, 40, 48, 12},
    {1038, K::Edit, nullptr, 79, 60, 48, 12},
    {1039, K::Edit, nullptr, 132, 60, 48, 12},
    {1040, K::Edit, nullptr, 185, 60, 48, 12},
    {1008, K::PushButton, "设置参数", 113, 79, 57, 15},
    {kNoId, K::VerticalLine, nullptr, 129, 7, 1, 66},
    {kNoId, K::VerticalLine, nullptr, 182, 7, 1, 66},
};
constexpr DialogTemplate kTemplate{"设置参数", 240, 101, kControls};

// The limits in the order they are read and written within each axis, with
// their boxes for axes 0, 1 and 2.
struct Limit {
    const char *name;
    int boxes[3];
};
// A further limit needs a row here and its three edit boxes in kControls; the loops then read and
// write it without change.
constexpr Limit kLimits[] = {
    {"maxvel", {1032, 1033, 1034}},
    {"accel", {1035, 1036, 1037}},
    {"jerk", {1038, 1039, 1040}},
};

}  // namespace

ParamDialog::ParamDialog(CommandLayer &layer, Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_layer(layer),
      m_prompts(prompts) {
    m_controls = BuildDialog(*this, kTemplate);
    // Without a device the boxes stay empty and no message appears; the dialog still opens.
    if (m_layer.IsConnected()) {
        for (int16_t axis = 0; axis < 3; ++axis) {
            for (const Limit &limit : kLimits) {
                int32_t value = 0;
                m_layer.ReadParam(limit.name, axis, value);
                static_cast<QLineEdit *>(m_controls[limit.boxes[axis]])->setText(QString::number(value));
            }
        }
    }
    connect(static_cast<QPushButton *>(m_controls[1008]), &QPushButton::clicked, this, [this] { WriteLimits(); });
    connect(static_cast<QPushButton *>(m_controls[1]), &QPushButton::clicked, this, [this] { accept(); });
}

// Tests the connection again, since the main window stays usable and may have disconnected after
// this dialog opened.
void ParamDialog::WriteLimits() {
    if (!m_layer.IsConnected()) {
        m_prompts.Message(this, QString::fromUtf8(kNotConnected));
        return;
    }
    // Sends nine writes, all three limits of one axis before the next axis. For axis 1, "accel"
    // takes its number from box 1036. Results are not checked, so a failed write does not stop the
    // later ones, and boxes the operator left alone are written too.
    for (int16_t axis = 0; axis < 3; ++axis) {
        for (const Limit &limit : kLimits) {
            const auto *box = static_cast<QLineEdit *>(m_controls[limit.boxes[axis]]);
            m_layer.WriteParam(limit.name, ParseWholeNumber(box->text()), axis);
        }
    }
}

}  // namespace dlgdemo
