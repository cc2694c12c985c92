// form1, the main window: device search and connection, the point table,
// the automatic run with its display, one-click actions, and the doors to
// the origin, teach and parameter windows.
#pragma once

#include "prompts.h"
#include "session.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QPushButton;
class QTimer;

namespace formdemo {

class FlexGrid;
class TextBox;
class OriginWindow;
class ParameterWindow;
class TeachWindow;

class MainWindow final : public QWidget {
    Q_OBJECT
public:
    MainWindow(Session &session, Prompts &prompts);
    ~MainWindow() override;

    FlexGrid *pointTable() const { return m_grid; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Handlers that yield count themselves busy; a close that comes in
    // meanwhile waits until the outermost one is done.
    class Busy {
    public:
        explicit Busy(MainWindow &window);
        ~Busy();

    private:
        MainWindow &m_window;
    };

    void search();
    void connectOrDisconnect();
    void disconnectDevice();
    void sendSoftLimit(const char *parameter, const TextBox *box);
    void home(int16_t axis);
    void clearErrors();
    void executeCommandFile();
    void openOrigin();
    void openTeach();
    void openParameters();
    void editCell();
    void enterInEditor();
    void leaveEditor();
    void startRun();
    void stopRun();
    void setRunning(bool running);
    void timer1Tick();
    void timer2Tick();

    Session &m_session;
    Prompts &m_prompts;

    QComboBox *m_combo1 = nullptr;
    QPushButton *m_command4 = nullptr;   // search
    QPushButton *m_command5 = nullptr;   // connect / disconnect
    TextBox *m_text1 = nullptr;          // positive soft limit
    TextBox *m_text2 = nullptr;          // negative soft limit
    TextBox *m_display[6] = {};          // Text5 … Text10: speeds, then positions
    FlexGrid *m_grid = nullptr;          // MSHFlexGrid1
    TextBox *m_text11 = nullptr;         // cell editor
    QPushButton *m_command1 = nullptr;   // start
    QPushButton *m_command3 = nullptr;   // stop
    QList<QPushButton *> m_lockedInRun;  // disabled while a run goes
    QTimer *m_timer1 = nullptr;
    QTimer *m_timer2 = nullptr;

    int m_editRow = 0;
    int m_editCol = 0;

    int m_busy = 0;
    bool m_closePending = false;

    QPointer<OriginWindow> m_origin;
    QPointer<ParameterWindow> m_parameters;
    QPointer<TeachWindow> m_teach;
    bool m_teachLoading = false;
};

}  // namespace formdemo
