// main_dialog.h - the program's only top-level window: the device row, the
// point table and its automatic run, the motion display and the buttons
// that open every other function.
#pragma once

#include "command_layer.h"

#include <QDialog>
#include <QHash>
#include <QTimer>

#include <atomic>
#include <thread>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dlgdemo {

class CellEditor;
class PointGrid;
class Prompts;

class MainDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kAboutCommand = 16;  // the system menu's about entry
    static constexpr int kStatusIntervalMs = 200;
    // How often the window thread looks whether the run worker has ended.
    static constexpr int kWorkerWatchMs = 10;

    MainDialog(CommandLayer &layer, Prompts &prompts, QWidget *parent = nullptr);
    ~MainDialog() override;

    PointGrid &Points() { return *m_grid; }
    // A command of the window's menu (opened with the right mouse button on the dialog).
    void SystemCommand(int command);
    // The motion display's timer tick.
    void StatusTick();
    bool RunInProgress() const { return m_worker.joinable(); }

    // The action buttons that the automatic run disables.
    void EnableMainButtons();
    void DisableMainButtons(int keep);

    // Ends the dialog: stops a run, closes the open teach, origin and
    // parameter dialogs, closes the device and joins the run worker.
    void done(int result) override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Search();
    void ConnectOrDisconnect();
    void Disconnect();
    void ClearErrors();
    void ReturnToOrigin(int16_t axis);
    void StartOrStopRun();
    void WatchWorker();
    void RunEnded(bool ok);
    void ShowMotionStatus();
    void RunCommandFile();
    void OpenSecondary(QDialog *dialog);
    void ShowSystemMenu(const QPoint &globalPos);
    void ShutDown();
    void Say(const char *text);
    QPushButton *Button(int id) const;

    CommandLayer &m_layer;
    Prompts &m_prompts;
    QHash<int, QWidget *> m_controls;
    QComboBox *m_devices = nullptr;
    PointGrid *m_grid = nullptr;
    CellEditor *m_editor = nullptr;
    QTimer m_statusTimer;
    QTimer m_workerWatch;
    std::thread m_worker;
    // The worker's result, published when it ends; read by the window thread.
    enum WorkerResult { kWorkerRunning, kWorkerFailed, kWorkerSucceeded };
    std::atomic<int> m_workerResult{kWorkerRunning};
    bool m_shutDown = false;
};

}  // namespace dlgdemo
