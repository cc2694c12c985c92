/*
 * Lets the operator pick one of three axes, then start an origin search on it or make its present
 * position the origin. The constructor builds the controls from the template and connects them;
 * the search and origin buttons act on m_homeAxis, which ChooseAxis changes only while the device
 * is connected. Choosing an axis also reloads its action code from the controller, replacing
 * whatever was typed in the edit.
 */
#include "origin_dialog.h"

#include "conversions.h"
#include "dialog_template.h"
#include "messages.h"
#include "prompts.h"
#include "velmo/protocol/axis_words.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace dlgdemo {

namespace {

using K = ControlKind;

// Dialog resource 130.
constexpr ControlTemplate kControls[] = {
    {1, K::DefaultButton, "确定", 102, 95, 67, 15},
    {kNoId, K::Label, "选择设置原点的轴:", 7, 8, 68, 8},
    {1011, K::Radio, "X轴", 82, 7, 26, 12},
    {1012, K::Radio, "Y轴", 115, 7, 26, 12},
    {1013, K::Radio, "Z轴", 149, 7, 26, 12},
    {kNoId, K::GroupBox, "自动搜寻原点", 7, 25, 175, 60},
    {kNoId, K::Label, "设置动作(homeseq):", 17, 41, 72, 8},
    {1014, K::Edit, nullptr, 95, 40, 66, 12},
    {1015, K::PushButton, "正方向搜寻", 16, 61, 70, 15},
    {1016, K::PushButton, "负方向搜寻", 102, 62, 70, 15},
    {1017, K::PushButton, "置当前点为原点", 16, 94, 70, 15},
};
constexpr DialogTemplate kTemplate{"设置原点", 189, 117, kControls};

// The index is the axis number given to the command layer, so 1012 at index 1 selects axis 1.
constexpr int kAxisRadios[] = {1011, 1012, 1013};

}  // namespace

OriginDialog::OriginDialog(CommandLayer &layer, Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_layer(layer),
      m_prompts(prompts) {
    m_controls = BuildDialog(*this, kTemplate);
    // Tested here as well so that opening the dialog without a device shows no message box.
    if (m_layer.IsConnected()) ShowHomeSeq();
    MarkHomeAxis();

    for (int16_t axis = 0; axis < 3; ++axis) {
        // MarkHomeAxis checks a radio from code, which does not emit clicked, so restoring the
        // mark cannot re-enter ChooseAxis.
        connect(static_cast<QRadioButton *>(m_controls[kAxisRadios[axis]]), &QRadioButton::clicked, this,
                [this, axis] { ChooseAxis(axis); });
    }
    const auto on = [this](int id, auto handler) {
        connect(static_cast<QPushButton *>(m_controls[id]), &QPushButton::clicked, this, handler);
    };
    on(1015, [this] { Search(false); });
    on(1016, [this] { Search(true); });
    on(1017, [this] { SetCurrentAsOrigin(); });
    on(1, [this] { accept(); });
}

void OriginDialog::Say(const char *text) { m_prompts.Message(this, QString::fromUtf8(text)); }

void OriginDialog::MarkHomeAxis() {
    static_cast<QRadioButton *>(m_controls[kAxisRadios[m_homeAxis]])->setChecked(true);
}

void OriginDialog::ChooseAxis(int16_t axis) {
    if (!m_layer.IsConnected()) {
        Say(kNotConnected);
        MarkHomeAxis();  // the mark stays with the axis the buttons act on
        return;
    }
    m_homeAxis = axis;
    ShowHomeSeq();
}

void OriginDialog::ShowHomeSeq() {
    if (!m_layer.IsConnected()) {
        Say(kNotConnected);
        return;
    }
    // Starts at 0 so that the conversion below has a defined value even if the read stores
    // nothing.
    int32_t homeseq = 0;
    m_layer.ReadParam("homeseq", m_homeAxis, homeseq);
    static_cast<QLineEdit *>(m_controls[1014])->setText(QString::number(HomeSeqActionCode(homeseq)));
}

void OriginDialog::Search(bool negative) {
    if (!m_layer.IsConnected()) {
        Say(kNotConnected);
        return;
    }
    // Taken from the edit at each press, so a typed code needs no separate confirmation.
    const int32_t code = ParseWholeNumber(static_cast<QLineEdit *>(m_controls[1014])->text());
    m_layer.WriteParam("profile", velmo::kProfilePointToPoint, m_homeAxis);
    m_layer.WriteParam("homeseq", HomeSeqValue(code, negative), m_homeAxis);
    // Written last because it starts the search, which relies on the profile and homeseq set
    // above.
    m_layer.WriteParam("home", 1, m_homeAxis);
}

// Ignores the action code in the edit; only the chosen axis matters.
void OriginDialog::SetCurrentAsOrigin() {
    if (!m_layer.IsConnected()) {
        Say(kNotConnected);
        return;
    }
    m_layer.WriteParam("profile", velmo::kProfilePointToPoint, m_homeAxis);
    m_layer.WriteParam("sethome", -1, m_homeAxis);
}

}  // namespace dlgdemo
