/*
 * Builds the main window and connects its controls to the shared session: searching and connecting
 * devices, homing, sending a command file, editing the point table and running it. The run and the
 * motion display start from two timers, and the run lets events through between its lines, so
 * other handlers can execute while it is still on the stack. Busy counts the handlers that are
 * under way, and closeEvent puts off the close until that count is back at zero. The session's
 * RunStopped flag is what starts and ends a run; the buttons and timers follow it.
 */
#include "main_window.h"

#include "auto_run.h"
#include "cell_editor.h"
#include "command_file.h"
#include "controls.h"
#include "device_list.h"
#include "flex_grid.h"
#include "origin_window.h"
#include "parameter_window.h"
#include "point_table.h"
#include "teach_window.h"
#include "twips.h"
#include "velmo/protocol/axis_words.h"
#include "window_accessibility.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace formdemo {
namespace {

constexpr int kStartRows = 16;
// The first timer only has to get the run out of the click handler, hence the short delay; the
// second sets the pace of the motion display.
constexpr int kTimer1Millis = 10;
constexpr int kTimer2Millis = 1000;

// Name and pattern alternate, separated by bars.
const QString kCommandFileFilter = QStringLiteral("txt(*.TXT)|*.txt|All Files (*.*)|*.*|");
const QString kCommandFileExtension = QStringLiteral("txt");

QString Axis(int16_t axis) { return QString::number(axis); }

}  // namespace

// Handlers can nest, as when an axis is homed while another send is yielding, so this is a count
// and not a flag: 1, 2, 1, 0.
MainWindow::Busy::Busy(MainWindow &window) : m_window(window) { ++m_window.m_busy; }

// The last handler out carries out a close that closeEvent refused. The call is queued because the
// handler owning this object is still on the stack, and closing directly would run inside it.
MainWindow::Busy::~Busy() {
    if (--m_window.m_busy == 0 && m_window.m_closePending)
        QMetaObject::invokeMethod(&m_window, &QWidget::close, Qt::QueuedConnection);
}

MainWindow::MainWindow(Session &session, Prompts &prompts) : m_session(session), m_prompts(prompts) {
    ExposeBareWindows();
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("Velmo"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Sizes are in twips, 1440 to the inch: at 96 dots per inch 8625 by 5550 is 575 by 370 pixels.
    SetClientSize(this, 8625, 5550);

    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    Place(m_combo1, 240, 120, 2415, 300);
    m_command4 = AddButton(this, "Command4", QStringLiteral("搜索设备"), 240, 480, 1095);
    m_command5 = AddButton(this, "Command5", QStringLiteral("连接设备"), 1440, 480, 1095);

    Frame *frame1 = AddFrame(this, "Frame1", QStringLiteral("输入点监控"), 120, 960, 2535, 1335);
    m_text1 = AddTextBox(frame1, "Text1", {}, 480, 360, 1695);
    m_text2 = AddTextBox(frame1, "Text2", {}, 480, 840, 1695);
    m_text1->setEnabled(false);
    m_text2->setEnabled(false);

    static constexpr struct {
        const char *label;
        const char *box;
        const char *caption;
        const char16_t *tip;
        int labelWidth;
    } kSpeeds[] = {{"Label1(0)", "Text5", "X:", u"X轴速度", 255},
                   {"Label3(0)", "Text6", "Y:", u"Y轴速度", 255},
                   {"Label4(0)", "Text7", "Z:", u"Z轴速度", 255}},
      kPositions[] = {{"Label2", "Text8", "X:", u"X轴坐标", 255},
                      {"Label5", "Text9", "Y:", u"Y轴坐标", 375},
                      {"Label6", "Text10", "Z:", u"Z轴坐标", 375}};
    Frame *frame2 = AddFrame(this, "Frame2", QStringLiteral("当前速度显示"), 120, 2400, 2535, 1455);
    Frame *frame3 = AddFrame(this, "Frame3", QStringLiteral("当前坐标点显示"), 120, 3960, 2535, 1455);
    for (int i = 0; i < 3; ++i) {
        const int top = 360 + 360 * i;
        AddLabel(frame2, kSpeeds[i].label, QLatin1String(kSpeeds[i].caption), 240, top, kSpeeds[i].labelWidth);
        // The order must match Reading, whose value is the index timer2Tick uses: speeds of X, Y,
        // Z at 0 to 2, positions at 3 to 5.
        m_display[i] =
            AddTextBox(frame2, kSpeeds[i].box, QStringLiteral("0"), 600, top, 1575, QString::fromUtf16(kSpeeds[i].tip));
        AddLabel(frame3, kPositions[i].label, QLatin1String(kPositions[i].caption), 240, top, kPositions[i].labelWidth);
        m_display[3 + i] = AddTextBox(frame3, kPositions[i].box, QStringLiteral("0"), 600, top, 1575,
                                      QString::fromUtf16(kPositions[i].tip));
    }
    for (TextBox *box : m_display) box->setEnabled(false);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    Place(m_grid, 2880, 120, 5640, 4260);
    // One text box serves every cell; it stays hidden until a double-click on a cell opens it
    // there.
    m_text11 = AddTextBox(this, "Text11", QStringLiteral("Text11"), 4800, 2640, 1455);
    m_text11->hide();

    m_command1 = AddButton(this, "Command1", QStringLiteral("自动运行"), 2880, 4560, 975,
                           QStringLiteral("循环发送表格中的数据"));
    m_command3 =
        AddButton(this, "Command3", QStringLiteral("停止"), 2880, 5040, 975, QStringLiteral("停止发送表格中的数据"));
    m_command3->setEnabled(false);
    QPushButton *command9 =
        AddButton(this, "Command9", QStringLiteral("X回零"), 3960, 4560, 975, QStringLiteral("X轴回零"));
    QPushButton *command10 =
        AddButton(this, "Command10", QStringLiteral("Y回零"), 5040, 4560, 975, QStringLiteral("Y轴回零"));
    QPushButton *command11 =
        AddButton(this, "Command11", QStringLiteral("Z回零"), 3960, 5040, 975, QStringLiteral("Z轴回零"));
    QPushButton *command12 =
        AddButton(this, "Command12", QStringLiteral("清除错误"), 5040, 5040, 975, QStringLiteral("清除各轴的错误标记"));
    QPushButton *command2 =
        AddButton(this, "Command2", QStringLiteral("搜寻原点"), 6120, 4560, 1095, QStringLiteral("搜寻或设置机械原点"));
    QPushButton *command6 = AddButton(this, "Command6", QStringLiteral("示教"), 6120, 5040, 1095);
    QPushButton *command8 = AddButton(this, "Command8", QStringLiteral("执行配置文件"), 7320, 4560, 1215,
                                      QStringLiteral("执行配置文件中的指令"));
    QPushButton *command7 = AddButton(this, "Command7", QStringLiteral("设置参数"), 7320, 5040, 1215);
    // The buttons setRunning disables while the run lasts and enables again after it; a new button
    // that must not interfere with a run belongs in this list.
    m_lockedInRun = {m_command1, command2, command6, command7, command8, command9, command10, command11, command12};

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));

    // Start-up: the point table, the device list and the shared state.
    SetUpPointTable(*m_grid, kStartRows);
    m_grid->setColumnWidthsTwips(800, 1500);
    m_combo1->addItem(QStringLiteral("请搜索设备"));
    m_combo1->setCurrentIndex(0);
    // The run loop goes on until this turns true, so it has to start out true and be cleared by
    // startRun alone.
    m_session.RunStopped = true;
    m_session.DeviceHandle = nullptr;
    m_session.PauseMicros = 1000;

    connect(m_command4, &QPushButton::clicked, this, &MainWindow::search);
    connect(m_command5, &QPushButton::clicked, this, &MainWindow::connectOrDisconnect);
    // The limits are sent when the focus moves to another control; switching to another program
    // does not send them, since TextBox does not report that.
    connect(m_text1, &TextBox::lostFocus, this, [this] { sendSoftLimit("psoftlim", m_text1); });
    connect(m_text2, &TextBox::lostFocus, this, [this] { sendSoftLimit("nsoftlim", m_text2); });
    connect(command9, &QPushButton::clicked, this, [this] { home(0); });
    connect(command10, &QPushButton::clicked, this, [this] { home(1); });
    connect(command11, &QPushButton::clicked, this, [this] { home(2); });
    connect(command12, &QPushButton::clicked, this, &MainWindow::clearErrors);
    connect(command8, &QPushButton::clicked, this, &MainWindow::executeCommandFile);
    connect(command2, &QPushButton::clicked, this, &MainWindow::openOrigin);
    connect(command6, &QPushButton::clicked, this, &MainWindow::openTeach);
    connect(command7, &QPushButton::clicked, this, &MainWindow::openParameters);
    connect(m_grid, &FlexGrid::cellDoubleClicked, this, &MainWindow::editCell);
    connect(m_grid, &FlexGrid::enterPressed, this, [this] { m_editRow = AdvanceRow(*m_grid); });
    connect(m_text11, &TextBox::returnPressed, this, &MainWindow::enterInEditor);
    connect(m_text11, &TextBox::lostFocus, this, &MainWindow::leaveEditor);
    connect(m_command1, &QPushButton::clicked, this, &MainWindow::startRun);
    connect(m_command3, &QPushButton::clicked, this, &MainWindow::stopRun);
    connect(m_timer1, &QTimer::timeout, this, &MainWindow::timer1Tick);
    connect(m_timer2, &QTimer::timeout, this, &MainWindow::timer2Tick);
}

// The teach window is created without this window as its parent, so Qt does not delete it. It
// refers to the grid, a child of this window, and therefore has to go before the children do.
MainWindow::~MainWindow() { delete m_teach; }

void MainWindow::search() {
    // A search starts from a closed device, so the button text and the limit boxes go back to
    // their unconnected state first.
    if (m_session.Connected()) disconnectDevice();
    m_combo1->clear();
    m_combo1->addItems(SearchDevices(m_session));
    // SearchDevices never returns an empty list, so there is an entry 0 to select.
    m_combo1->setCurrentIndex(0);
}

void MainWindow::connectOrDisconnect() {
    if (m_session.Connected()) {
        disconnectDevice();
        return;
    }
    // The handle goes straight into the session; an empty message is the sign of success, and only
    // then do the controls change.
    const QString message = ConnectDevice(m_session, m_combo1->currentText());
    if (!message.isEmpty()) {
        m_prompts.Inform(this, message);
        return;
    }
    m_command5->setText(QStringLiteral("断开设备"));
    m_text1->setEnabled(true);
    m_text2->setEnabled(true);
}

void MainWindow::disconnectDevice() {
    m_session.velmo().Close(m_session.DeviceHandle);
    m_session.DeviceHandle = nullptr;
    m_command5->setText(QStringLiteral("连接设备"));
    m_text1->setEnabled(false);
    m_text2->setEnabled(false);
}

// The typed text is appended as it stands and supplies everything after the parameter name: "5000
// 0" in the first box becomes "wr psoftlim 5000 0".
void MainWindow::sendSoftLimit(const char *parameter, const TextBox *box) {
    if (m_session.Connected())
        m_session.WriteDirect(QStringLiteral("wr ") + QLatin1String(parameter) + u' ' + box->text());
}

void MainWindow::home(int16_t axis) {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    // Taken before the first read, so that a close requested during any of the calls below waits
    // for this handler to return.
    Busy busy(*this);
    // Starting at 0 means that a read which stores nothing counts as an unknown origin, and the
    // axis is not moved.
    int32_t status = 0;
    m_session.ReadParam(QStringLiteral("status"), axis, status);
    if ((status & velmo::kStatusOriginKnown) == 0) {
        m_prompts.Inform(this, HomeFirst());
        return;
    }
    m_session.SendWrite(QStringLiteral("wr profile 1 ") + Axis(axis));
    // Homing here is an ordinary move to the stored origin position: if hmposp reads 1200, the
    // axis is sent to 1200. That is why the origin has to be known beforehand.
    int32_t origin = 0;
    m_session.ReadParam(QStringLiteral("hmposp"), axis, origin);
    m_session.MoveAxisTo(QString::number(origin), axis);
}

void MainWindow::clearErrors() {
    Busy busy(*this);
    for (int16_t axis = 0; axis < 3; ++axis) m_session.SendWrite(QStringLiteral("wr error 0 ") + Axis(axis));
}

void MainWindow::executeCommandFile() {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    const auto path = m_prompts.ChooseFileToOpen(this, kCommandFileFilter, kCommandFileExtension);
    // Cancelling the dialog is no error and needs no message.
    if (!path) return;
    const auto lines = ReadCommandFile(*path);
    if (!lines) {
        m_prompts.Inform(this, CommandFileUnreadable(QDir::toNativeSeparators(*path)));
        return;
    }
    Busy busy(*this);
    // Lines go out in file order, blank ones included. The result of a line is not looked at here,
    // so a failed one does not keep the loop from offering the next.
    for (const QString &line : *lines) m_session.SendWrite(line);
}

void MainWindow::openOrigin() {
    // Created on first use and kept, so opening the window again brings back the same one. As a
    // child of this window it is deleted with it.
    if (!m_origin) m_origin = new OriginWindow(m_session, m_prompts, this);
    m_origin->show();
    m_origin->raise();
    m_origin->activateWindow();
}

void MainWindow::openParameters() {
    if (!m_parameters) m_parameters = new ParameterWindow(m_session, m_prompts, this);
    m_parameters->show();
    m_parameters->raise();
    m_parameters->activateWindow();
}

void MainWindow::openTeach() {
    // Its load yields: a second click served then must not open another.
    if (m_teachLoading) return;
    if (!m_teach) {
        Busy busy(*this);
        // m_teach stays null until the constructor returns, so it cannot tell a second click that
        // loading has begun; this flag does, and it is reset on leaving the block even if the
        // constructor throws.
        const QScopedValueRollback loading(m_teachLoading, true);
        // The callback brings the main window back, which is hidden below for as long as teaching
        // goes on.
        m_teach = new TeachWindow(m_session, m_prompts, *m_grid, [this] { show(); });
    }
    // Shown before the main window is hidden, so that the program is not left without a visible
    // window in between.
    m_teach->show();
    hide();
}

void MainWindow::editCell() { OpenCellEditor(*m_grid, *m_text11, m_editRow, m_editCol); }

void MainWindow::enterInEditor() {
    // The text is stored before the row advances. If hiding the box reports a lost focus,
    // leaveEditor writes the same text to the same cell again, which changes nothing.
    CloseCellEditor(*m_grid, *m_text11, m_editRow, m_editCol);
    m_editRow = AdvanceRow(*m_grid);
}

void MainWindow::leaveEditor() { CloseCellEditor(*m_grid, *m_text11, m_editRow, m_editCol); }

void MainWindow::startRun() {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    // Cleared before the timers start, because RunPoints ends at once when it finds the flag set.
    m_session.RunStopped = false;
    m_timer2->start(kTimer2Millis);
    m_timer1->start(kTimer1Millis);
    setRunning(true);
}

void MainWindow::stopRun() {
    if (!m_session.Connected()) {
        m_prompts.Inform(this, OpenDeviceFirst());
        return;
    }
    // This only asks the run to end: RunPoints is further down the stack, waiting in one of its
    // yields, and returns when it next looks at the flag.
    m_session.RunStopped = true;
    setRunning(false);
    // Needed for a stop within the first 10 ms, when the run has not begun and its timer is still
    // pending.
    m_timer1->stop();
    m_timer2->stop();
}

void MainWindow::setRunning(bool running) {
    m_command3->setEnabled(running);
    for (QPushButton *button : m_lockedInRun) button->setEnabled(!running);
}

void MainWindow::timer1Tick() {
    // The timer repeats by default and RunPoints yields for as long as it runs, so without this
    // stop the next tick would start a second run inside the first.
    m_timer1->stop();
    Busy busy(*this);
    RunPoints(m_session, *m_grid);
}

void MainWindow::timer2Tick() {
    // Stopped while reading and started again afterwards, so the interval is 1 s plus the time the
    // six reads take, and ticks cannot pile up behind a slow device.
    m_timer2->stop();
    const bool complete = ShowMotionStatus(m_session, [this](Reading reading, int32_t value) {
        m_display[static_cast<int>(reading)]->setText(QString::number(value));
    });
    // After a failed read the display stays as it is until the next start of a run.
    if (complete && !m_session.RunStopped) m_timer2->start(kTimer2Millis);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A run or a queued send under way ends first: nothing more is sent,
    // and the close completes when that handler returns.
    m_session.BeginEnding();
    // Closing the device now would take the handle from a handler that is still using it. The
    // event is refused, and the last Busy to end asks for the close again.
    if (m_busy > 0) {
        m_closePending = true;
        event->ignore();
        return;
    }
    m_timer1->stop();
    m_timer2->stop();
    // The other windows close while the device is still open. Those never opened are null and are
    // skipped.
    for (QWidget *window :
         {static_cast<QWidget *>(m_origin), static_cast<QWidget *>(m_parameters), static_cast<QWidget *>(m_teach)})
        if (window) window->close();
    m_session.velmo().Close(m_session.DeviceHandle);
    m_session.DeviceHandle = nullptr;
    event->accept();
}

}  // namespace formdemo
