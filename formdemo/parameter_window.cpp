/*
 * Shows maxvel, accel and jerk for three axes plus a pause time, and sends them on when the
 * operator applies them. One index i from 0 to 8 ties the boxes together: i / 3 is the axis and i
 * % 3 picks the parameter, in the layout, the loading and the writing alike. The nine values are
 * read from and written to the device, while the pause stays in the shared Session, where
 * PauseAfterPoint picks it up.
 */
#include "parameter_window.h"

#include "controls.h"
#include "conversions.h"
#include "twips.h"

#include <QPushButton>

namespace formdemo {
namespace {

// This order has to match the labels from top to bottom, because i % 3 selects both the row of a
// box and the name sent for it.
constexpr const char *kParameters[] = {"maxvel", "accel", "jerk"};

}  // namespace

ParameterWindow::ParameterWindow(Session &session, Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_session(session),
      m_prompts(prompts) {
    setObjectName(QStringLiteral("Dialog2"));
    setWindowTitle(QStringLiteral("Velmo_设置参数"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetClientSize(this, 6615, 2970);

    AddLabel(this, "Label4", QStringLiteral("X轴"), 2280, 120, 495);
    AddLabel(this, "Label5", QStringLiteral("Y轴"), 4080, 120, 495);
    AddLabel(this, "Label6", QStringLiteral("Z轴"), 5760, 120, 615);
    AddLabel(this, "Label1", QStringLiteral("最大速度(maxvel):"), 120, 600, 1575);
    AddLabel(this, "Label2", QStringLiteral("加速度(accel):"), 120, 1080, 1575);
    AddLabel(this, "Label3", QStringLiteral("加加速度(jerk):"), 120, 1560, 1575);
    for (int i = 0; i < 9; ++i) {
        const QString name = QStringLiteral("Text") + QString::number(i + 1);
        // For i = 5 the box is Text6 at left 1800 + 1680 = 3480 and top 600 + 960 = 1560, which is
        // the Y column beside the jerk label.
        m_values[i] = new TextBox(name, name, this);
        Place(m_values[i], 1800 + 1680 * (i / 3), 600 + 480 * (i % 3), 1335, 270);
    }
    AddLabel(this, "Label7", QStringLiteral("停顿时间:"), 120, 2280, 1455);
    m_text10 = AddTextBox(this, "Text10", QStringLiteral("0"), 1800, 2280, 1335);
    AddLabel(this, "Label8", QStringLiteral("us"), 3240, 2280, 375);
    QPushButton *command1 = AddButton(this, "Command1", QStringLiteral("应用配置"), 3840, 2280, 1095);
    QPushButton *okButton = AddButton(this, "OKButton", QStringLiteral("取消"), 5280, 2280, 1215);

    connect(command1, &QPushButton::clicked, this, &ParameterWindow::apply);
    // The handler calls show() on the parent, so this dialog must be constructed with one.
    connect(okButton, &QPushButton::clicked, this, [this] {
        parentWidget()->show();
        close();
    });

    // Load: the nine values, axis by axis.
    if (m_session.Connected()) {
        for (int i = 0; i < 9; ++i) {
            int32_t value = 0;
            m_session.ReadParam(QLatin1String(kParameters[i % 3]), static_cast<int16_t>(i / 3), value);
            m_values[i]->setText(QString::number(value));
        }
    }
    CenterOnScreen(this);
}

void ParameterWindow::apply() {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    // The pause is checked before anything is sent, so a bad entry changes neither the device nor
    // PauseMicros.
    const auto pause = LeadingInt32(m_text10->text());
    if (!pause) {
        m_prompts.Inform(this, NumberOutOfRange(QStringLiteral("停顿时间")));
        return;
    }
    // The text of each box goes into the line as it stands: 500 in the box for i = 4 gives "wr
    // accel 500 1".
    for (int i = 0; i < 9; ++i)
        m_session.WriteDirect(QStringLiteral("wr ") + QLatin1String(kParameters[i % 3]) + u' ' + m_values[i]->text() +
                              u' ' + QString::number(i / 3));
    m_session.PauseMicros = *pause;
}

}  // namespace formdemo
