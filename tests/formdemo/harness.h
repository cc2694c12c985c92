// The main window over a recording table, with helpers to find and work
// its controls by name.
#pragma once

#include "fake_prompts.h"
#include "main_window.h"
#include "recording_table.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace formdemo::test {

class Harness {
public:
    Harness() : session(recorder.table()) {
        recorder.watch(session);
        window = std::make_unique<MainWindow>(session, prompts);
        window->show();
    }

    template <typename T = QWidget>
    static T *Find(const QWidget *root, const char *name) {
        T *found = root->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    template <typename T = QWidget>
    T *find(const char *name) const {
        return Find<T>(window.get(), name);
    }

    void click(const char *name) const { find<QAbstractButton>(name)->click(); }

    // Search and connect the first device, then forget those calls.
    void connectDevice() {
        click("Command4");
        click("Command5");
        ASSERT_TRUE(session.Connected());
        recorder.clear();
        prompts.shown.clear();
    }

    RecordingTable recorder;
    Session session;
    FakePrompts prompts;
    std::unique_ptr<MainWindow> window;
};

inline QString Box(const QString &text) { return ProgramTitle() + u'|' + text; }

}  // namespace formdemo::test
