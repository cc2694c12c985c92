/*
 * Builds the fixed-size dialog that picks one axis and sends it homing commands through the shared
 * Session. The radio buttons lead to selectAxis, which stores the axis in m_homeAxis and shows
 * that axis's homeseq in the text box. search and setOrigin then address whichever axis is stored.
 * All three actions first check for a connected device and end with a message, sending nothing,
 * when there is none.
 */
#include "origin_window.h"

#include "controls.h"
#include "conversions.h"
#include "twips.h"

#include <QPushButton>
#include <QRadioButton>

namespace formdemo {
OriginWindow::OriginWindow(Session &session, Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_session(session),
      m_prompts(prompts) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("设置原点"));
    // Closing deletes the dialog, so it has to be created with new, and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    SetClientSize(this, 4485, 2865);

    AddLabel(this, "Label2", QStringLiteral("选择设置原点的轴:"), 240, 240, 1575);
    static constexpr struct {
        const char *name;
        const char16_t *caption;
        int left;
    } kOptions[] = {{"Option1", u"X轴", 1920}, {"Option2", u"Y轴", 2760}, {"Option3", u"Z轴", 3600}};
    // The array index is also the axis number sent to the device, so the order X, Y, Z of kOptions
    // fixes the numbers 0, 1 and 2.
    for (int16_t axis = 0; axis < 3; ++axis) {
        auto *option = new QRadioButton(QString::fromUtf16(kOptions[axis].caption), this);
        option->setObjectName(QLatin1String(kOptions[axis].name));
        option->setChecked(axis == 0);
        Place(option, kOptions[axis].left, 240, 735, 255);
        connect(option, &QRadioButton::clicked, this, [this, axis] { selectAxis(axis); });
    }

    Frame *frame1 = AddFrame(this, "Frame1", QStringLiteral("自动搜寻原点"), 120, 720, 4215, 1335);
    AddLabel(frame1, "Label1", QStringLiteral("设置动作(homeseq):"), 360, 360, 1695);
    m_text1 = AddTextBox(frame1, "Text1", QStringLiteral("Text1"), 2280, 360, 1575);
    QPushButton *command1 = AddButton(frame1, "Command1", QStringLiteral("正方向搜寻"), 240, 720, 1575);
    QPushButton *command2 = AddButton(frame1, "Command2", QStringLiteral("负方向搜寻"), 2280, 720, 1575);
    QPushButton *command3 = AddButton(this, "Command3", QStringLiteral("置当前点为原点"), 360, 2280, 1575);
    QPushButton *command4 = AddButton(this, "Command4", QStringLiteral("确定"), 2400, 2280, 1575);

    connect(command1, &QPushButton::clicked, this, [this] { search(false); });
    connect(command2, &QPushButton::clicked, this, [this] { search(true); });
    connect(command3, &QPushButton::clicked, this, &OriginWindow::setOrigin);
    connect(command4, &QPushButton::clicked, this, &QDialog::close);

    // Load.
    m_homeAxis = 0;
    // Axis 0 agrees with the X option checked above. With no device the text box keeps the text it
    // was created with.
    if (m_session.Connected()) showHomeSeq();
    CenterOnScreen(this);
}

void OriginWindow::showHomeSeq() {
    int32_t value = 0;
    // ReadParam sets value to 0 before it does anything else, so a read refused while the program
    // is ending shows 0.
    m_session.ReadParam(QStringLiteral("homeseq"), m_homeAxis, value);
    m_text1->setText(QString::number(value));
}

void OriginWindow::selectAxis(int16_t axis) {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    m_homeAxis = axis;
    showHomeSeq();
}

void OriginWindow::search(bool negative) {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    // The text is parsed before the first write, so an unusable entry leaves the device's settings
    // as they were.
    const auto n = LeadingInt32(m_text1->text());
    if (!n) {
        m_prompts.Inform(this, NumberOutOfRange(QStringLiteral("设置动作(homeseq)")));
        return;
    }
    const QString code = QString::number(HomeSeqCode(*n, negative));
    // The home line goes last, when profile and homeseq have already been written. For the Y axis
    // the three lines are "wr profile 1 1", "wr homeseq <code> 1" and "wr home 1 1".
    m_session.WriteParam(QStringLiteral("profile"), QStringLiteral("1"), m_homeAxis);
    m_session.WriteParam(QStringLiteral("homeseq"), code, m_homeAxis);
    m_session.WriteParam(QStringLiteral("home"), QStringLiteral("1"), m_homeAxis);
}

void OriginWindow::setOrigin() {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    m_session.WriteParam(QStringLiteral("profile"), QStringLiteral("1"), m_homeAxis);
    m_session.WriteParam(QStringLiteral("sethome"), QStringLiteral("ffffh"), m_homeAxis);
}

}  // namespace formdemo
