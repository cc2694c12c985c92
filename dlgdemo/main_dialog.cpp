/*
 * Builds the main window from a control table and turns its buttons into controller commands sent
 * through the shared CommandLayer. The automatic run has one worker thread at a time, which gets
 * its points from the grid and leaves its outcome in an atomic. One timer polls that atomic and
 * joins the worker when it has ended; the other refreshes the velocity and position boxes while
 * the run flag is set. Disconnecting and closing both clear the run flag before they close the
 * device, and the worker must be joined before the window is destroyed.
 */
#include "main_dialog.h"

#include "about_dialog.h"
#include "cell_editor.h"
#include "command_file.h"
#include "device_list.h"
#include "dialog_template.h"
#include "messages.h"
#include "motion_sequences.h"
#include "origin_dialog.h"
#include "param_dialog.h"
#include "point_grid.h"
#include "point_run.h"
#include "program_icon.h"
#include "prompts.h"
#include "teach_dialog.h"
#include "velmo/protocol/axis_words.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace dlgdemo {

namespace {

using K = ControlKind;

// Dialog resource 102.
constexpr ControlTemplate kControls[] = {
    {1042, K::DropList, nullptr, 59, 17, 110, 88},
    {1043, K::PushButton, "连接设备", 180, 16, 60, 15},
    {1044, K::PushButton, "搜索设备", 249, 16, 60, 15},
    {1001, K::PushButton, "自动运行", 7, 181, 60, 15},
    {1002, K::PushButton, "X轴回零", 79, 181, 60, 15},
    {1003, K::PushButton, "Y轴回零", 151, 181, 60, 15},
    {1004, K::PushButton, "Z轴回零", 223, 181, 60, 15},
    {1009, K::PushButton, "执行配置文件", 223, 202, 60, 15},
    {1007, K::PushButton, "示教", 7, 202, 60, 15},
    {1005, K::PushButton, "搜寻零点", 79, 202, 60, 15},
    {1006, K::PushButton, "清除错误", 295, 181, 60, 15},
    {1008, K::PushButton, "参数设置", 151, 202, 60, 15},
    {1045, K::CellEditor, nullptr, 313, 18, 41, 12},
    {1, K::PushButton, "关闭", 295, 202, 60, 15},
    {1000, K::Grid, nullptr, 7, 46, 251, 128},
    {kNoId, K::GroupBox, "当前速度显示", 260, 46, 95, 60},
    {kNoId, K::GroupBox, "当前坐标点显示", 260, 114, 95, 60},
    {kNoId, K::Label, "X轴:", 267, 61, 16, 8},
    {kNoId, K::Label, "Y轴:", 267, 76, 16, 8},
    {kNoId, K::Label, "Z轴:", 267, 91, 16, 8},
    {kNoId, K::Label, "X轴:", 267, 129, 16, 8},
    {kNoId, K::Label, "Y轴:", 267, 144, 16, 8},
    {kNoId, K::Label, "Z轴:", 267, 159, 16, 8},
    {1010, K::ReadOnlyEdit, nullptr, 288, 59, 60, 12},
    {1011, K::ReadOnlyEdit, nullptr, 288, 74, 60, 12},
    {1012, K::ReadOnlyEdit, nullptr, 288, 89, 60, 12},
    {1013, K::ReadOnlyEdit, nullptr, 288, 126, 60, 12},
    {1014, K::ReadOnlyEdit, nullptr, 288, 141, 60, 12},
    {1015, K::ReadOnlyEdit, nullptr, 288, 156, 60, 12},
    {kNoId, K::GroupBox, nullptr, 7, 7, 348, 31},
    {kNoId, K::Label, "USB设备:", 19, 19, 33, 8},
};
constexpr DialogTemplate kTemplate{"Dlg_Example_VELMO", 362, 224, kControls};

// String resource 101: the about entry of the window's menu.
constexpr const char *kAboutEntry = "关于 velmo_dlgdemo(&A)...";

constexpr const char *kConnectCaption = "连接设备";
constexpr const char *kDisconnectCaption = "断开设备";
constexpr const char *kRunCaption = "自动运行";
constexpr const char *kStopCaption = "停止";

// The action buttons, which the automatic run disables.
constexpr int kActionButtons[] = {1001, 1002, 1003, 1004, 1009, 1007, 1005, 1006, 1008};

// Indexed by axis, 0 to 2, in ShowMotionStatus, so the order must stay X, Y, Z.
constexpr int kVelocityBoxes[] = {1010, 1011, 1012};
constexpr int kPositionBoxes[] = {1013, 1014, 1015};

}  // namespace

// The window flags offer minimise and close but no maximise button, in keeping with the fixed size
// that BuildDialog sets.
MainDialog::MainDialog(CommandLayer &layer, Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_layer(layer),
      m_prompts(prompts) {
    m_controls = BuildDialog(*this, kTemplate);
    // These casts are unchecked: each identifier must keep the control kind it has in kControls.
    m_devices = static_cast<QComboBox *>(m_controls[1042]);
    m_grid = static_cast<PointGrid *>(m_controls[1000]);
    m_editor = static_cast<CellEditor *>(m_controls[1045]);
    setWindowIcon(ProgramIcon());
    InitPointGrid(*m_grid);
    BindCellEditing(*this, *m_grid, *m_editor);
    m_layer.SetRunActive(false);

    m_statusTimer.setObjectName(QStringLiteral("statusTimer"));  // timer 1
    // A member timer can have this parent because members are destroyed before the QObject base
    // deletes its children, and a destroyed child takes itself off the parent's list.
    m_statusTimer.setParent(this);
    m_statusTimer.setInterval(kStatusIntervalMs);
    connect(&m_statusTimer, &QTimer::timeout, this, &MainDialog::StatusTick);
    m_workerWatch.setParent(this);
    m_workerWatch.setInterval(kWorkerWatchMs);
    connect(&m_workerWatch, &QTimer::timeout, this, &MainDialog::WatchWorker);

    // The identifier must belong to a push button in kControls; for an unknown one Button gives
    // null.
    const auto on = [this](int id, auto handler) { connect(Button(id), &QPushButton::clicked, this, handler); };
    on(1044, [this] { Search(); });
    on(1043, [this] { ConnectOrDisconnect(); });
    on(1006, [this] { ClearErrors(); });
    on(1001, [this] { StartOrStopRun(); });
    on(1002, [this] { ReturnToOrigin(0); });
    on(1003, [this] { ReturnToOrigin(1); });
    on(1004, [this] { ReturnToOrigin(2); });
    on(1009, [this] { RunCommandFile(); });
    on(1007, [this] { OpenSecondary(new TeachDialog(m_layer, m_prompts, *m_grid, this)); });
    on(1005, [this] { OpenSecondary(new OriginDialog(m_layer, m_prompts, this)); });
    on(1008, [this] { OpenSecondary(new ParamDialog(m_layer, m_prompts, this)); });
    on(1, [this] { accept(); });
}

// Covers a window destroyed without passing through done(). Destroying a std::thread that is still
// joinable would end the program.
MainDialog::~MainDialog() { ShutDown(); }

QPushButton *MainDialog::Button(int id) const { return static_cast<QPushButton *>(m_controls.value(id)); }

void MainDialog::Say(const char *text) { m_prompts.Message(this, QString::fromUtf8(text)); }

// ---------------------------------------------------------------- device row

// A run cannot go on without its device. The worker's next call fails with
// the closed handle, and a worker with nothing to send (an empty first row)
// sees the cleared flag before its next row, so the run always ends.
void MainDialog::Disconnect() {
    // The connect and search buttons stay enabled during a run, so this can be reached with the
    // worker alive. It is not joined here; WatchWorker does that once the worker has reported its
    // end.
    m_layer.SetRunActive(false);
    m_layer.CloseDevice();
    Button(1043)->setText(QString::fromUtf8(kConnectCaption));
}

void MainDialog::Search() {
    if (m_layer.IsConnected()) Disconnect();
    m_devices->clear();
    m_devices->addItems(SearchDevices(m_layer));
    // An empty list means either that no controller is attached or that counting them failed.
    if (m_devices->count() == 0)
        Say(kNoDeviceFound);
    else
        m_devices->setCurrentIndex(0);
}

void MainDialog::ConnectOrDisconnect() {
    if (m_layer.IsConnected()) {
        Disconnect();
        return;
    }
    const QString description = DescriptionOfEntry(m_devices->currentText());
    // A failed open leaves the stored handle null, so the caption stays as it is and the next
    // press tries to connect again.
    if (m_layer.OpenDevice(description.toLocal8Bit().toStdString()) != 0)
        Say(kCannotOpenDevice);
    else
        Button(1043)->setText(QString::fromUtf8(kDisconnectCaption));
}

// ---------------------------------------------------------------- buttons

void MainDialog::ClearErrors() {
    if (!m_layer.IsConnected()) {
        Say(kNotConnected);
        return;
    }
    // The results are ignored, so a failure on one axis does not keep the others from being
    // cleared.
    for (int16_t axis = 0; axis < 3; ++axis) m_layer.WriteParam("error", 0, axis);
}

void MainDialog::ReturnToOrigin(int16_t axis) {
    if (!m_layer.IsConnected()) {
        Say(kNotConnected);
        return;
    }
    int32_t status = 0;
    // A failed read leaves status at 0 unless the library wrote it, so the axis then counts as one
    // whose origin is not known and no move is started.
    m_layer.ReadParam("status", axis, status);
    if ((status & velmo::kStatusOriginKnown) == 0) {
        Say(kSearchOriginFirst);
        return;
    }
    m_layer.WriteParam("profile", velmo::kProfilePointToPoint, axis);
    int32_t origin = 0;
    m_layer.ReadParam("hmposp", axis, origin);
    MoveAxisTo(m_layer, origin, axis);
}

void MainDialog::RunCommandFile() {
    if (!m_layer.IsConnected()) {
        Say(kNotConnected);
        return;
    }
    const std::optional<QString> name = m_prompts.CommandFileName(this);
    // No name means the choice was cancelled, which is not an error and shows nothing.
    if (!name) return;
    QFile file(*name);
    // Opened without the Text flag, so the bytes arrive unchanged and SendCommandFile strips the
    // line ends itself. The sending runs on the window thread, which handles no events until it is
    // finished.
    if (!file.open(QIODevice::ReadOnly)) {
        Say(kCannotOpenFile);
        return;
    }
    SendCommandFile(file, m_layer);
}

void MainDialog::OpenSecondary(QDialog *dialog) {
    // The dialog is made with new and shown without waiting for it, so nobody else deletes it:
    // closing it does. Its parent lets ShutDown find it if it is still open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The final size has to be known before the dialog can be centred on this window.
    dialog->adjustSize();
    dialog->move(geometry().center() - dialog->rect().center());
    dialog->show();
}

void MainDialog::EnableMainButtons() {
    for (int id : kActionButtons) Button(id)->setEnabled(true);
}

// `keep` names one button that stays usable, or 0 for none. The run passes 1001, which then serves
// as the stop button.
void MainDialog::DisableMainButtons(int keep) {
    for (int id : kActionButtons) Button(id)->setEnabled(false);
    if (keep != 0) Button(keep)->setEnabled(true);
}

// ---------------------------------------------------------------- automatic run

void MainDialog::StartOrStopRun() {
    if (!m_layer.IsConnected()) {
        Say(kNotConnected);
        return;
    }
    // A std::thread stays joinable after its function has returned, until RunEnded joins it, so
    // this test also covers a worker that has ended but has not been noticed yet.
    if (m_worker.joinable()) {
        // A stop request, or a press while the stopping worker finishes its
        // row: either way the one worker is left to end by itself.
        m_layer.SetRunActive(false);
        return;
    }
    // Both values are set before the thread starts: set afterwards, they could override a stop or
    // overwrite the result of a worker that ended quickly.
    m_layer.SetRunActive(true);
    m_workerResult.store(kWorkerRunning);
    m_worker = std::thread([this] {
        const bool ok = RunWorker(m_layer, m_grid->Snapshot());
        // This store is the worker's last act; its release pairs with the acquire in WatchWorker.
        m_workerResult.store(ok ? kWorkerSucceeded : kWorkerFailed, std::memory_order_release);
    });
    m_workerWatch.start();
    m_statusTimer.start();
    DisableMainButtons(1001);
    Button(1001)->setText(QString::fromUtf8(kStopCaption));
}

// The worker hands its end to the window thread through an atomic that this
// timer polls rather than by posting an event: the worker then shares no
// memory with the window system at all, and the hand-off stays visible to
// race checkers even though the window system's own locks are not.
void MainDialog::WatchWorker() {
    const int result = m_workerResult.load(std::memory_order_acquire);
    if (result == kWorkerRunning) return;
    // Stopped before RunEnded, whose message may run an event loop: another tick there would find
    // the same result and join a thread that is already joined.
    m_workerWatch.stop();
    RunEnded(result == kWorkerSucceeded);
}

void MainDialog::RunEnded(bool ok) {
    // Returns almost at once, as the worker has already stored its result, and makes m_worker free
    // for the next run.
    m_worker.join();
    if (!ok) Say(kRunFailed);
    Button(1001)->setText(QString::fromUtf8(kRunCaption));
    EnableMainButtons();
    m_statusTimer.stop();
}

void MainDialog::StatusTick() {
    // The timer rests during the reads, so the interval counts from their end and slow answers
    // cannot pile up ticks. It is restarted only while the flag is set, so polling ends after a
    // stop request even if the worker is still finishing its row.
    m_statusTimer.stop();
    ShowMotionStatus();
    if (m_layer.RunActive()) m_statusTimer.start();
}

void MainDialog::ShowMotionStatus() {
    // The reference to an array of exactly three makes a list of another length a compile error. A
    // box whose read fails keeps its last text.
    const auto show = [this](const char *name, const int(&boxes)[3]) {
        for (int16_t axis = 0; axis < 3; ++axis) {
            int32_t value = 0;
            if (m_layer.ReadParam(name, axis, value) == 0)
                static_cast<QLineEdit *>(m_controls[boxes[axis]])->setText(QString::number(value));
        }
    };
    show("curvel", kVelocityBoxes);
    show("encp", kPositionBoxes);
}

// ---------------------------------------------------------------- window

void MainDialog::SystemCommand(int command) {
    if (command == kAboutCommand) {
        AboutDialog about(this);
        about.exec();
    }
}

void MainDialog::contextMenuEvent(QContextMenuEvent *event) { ShowSystemMenu(event->globalPos()); }

void MainDialog::ShowSystemMenu(const QPoint &globalPos) {
    QMenu menu(this);
    menu.addSeparator();
    menu.addAction(QString::fromUtf8(kAboutEntry))->setData(kAboutCommand);
    // exec gives null when the menu is dismissed without a choice.
    if (QAction *chosen = menu.exec(globalPos)) SystemCommand(chosen->data().toInt());
}

// Accepting, rejecting and closing a visible dialog all arrive here, so the shutdown is done
// before the window reports its result.
void MainDialog::done(int result) {
    ShutDown();
    QDialog::done(result);
}

void MainDialog::ShutDown() {
    // Reached from done() and again from the destructor; the second call must do nothing.
    if (m_shutDown) return;
    m_shutDown = true;
    m_layer.SetRunActive(false);
    for (QDialog *child : findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
        child->close();  // a teach dialog stops its jog while the device is open
    // The device is closed before the join because a worker repeating a command into a full FIFO
    // does not look at the run flag; only a different answer from the library ends that loop.
    m_layer.CloseDevice();
    if (m_worker.joinable()) m_worker.join();
    // With the worker joined here, a later tick of this timer would lead RunEnded to join it a
    // second time.
    m_workerWatch.stop();
    m_statusTimer.stop();
}

}  // namespace dlgdemo
