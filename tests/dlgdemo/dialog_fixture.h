// dialog_fixture.h - the main dialog over the recording table, with the
// message boxes and the file dialog answered by the test.
#pragma once

#include "command_layer.h"
#include "main_dialog.h"
#include "prompts.h"
#include "recording_library.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace dlgdemo {

class RecordingPrompts final : public Prompts {
public:
    void Message(QWidget *, const QString &text) override {
        messages.push_back(text.toStdString());
        if (onMessage) onMessage();
    }
    std::optional<QString> CommandFileName(QWidget *) override {
        ++fileDialogs;
        return fileName;
    }

    std::vector<std::string> messages;
    std::function<void()> onMessage;  // runs while the message is "open"
    std::optional<QString> fileName;
    int fileDialogs = 0;
};

class DialogTest : public ::testing::Test {
protected:
    // `shown`: put the dialog on the (offscreen) screen and wait for it to be
    // active; the buttons and boxes also work while it is not shown.
    explicit DialogTest(bool shown = true) {
        library.Watch(layer);
        main = std::make_unique<MainDialog>(layer, prompts);
        if (!shown) return;
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    ~DialogTest() override {
        main.reset();
        QApplication::processEvents();
    }

    template <class T = QPushButton>
    static T *Control(QWidget *dialog, int id) {
        T *control = dialog->findChild<T *>(QString::number(id));
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }
    static void Click(QWidget *dialog, int id) { Control(dialog, id)->click(); }
    static QString Text(QWidget *dialog, int id) { return Control<QLineEdit>(dialog, id)->text(); }
    static void SetText(QWidget *dialog, int id, const char *text) {
        Control<QLineEdit>(dialog, id)->setText(QString::fromUtf8(text));
    }

    // Search and connect the first controller, then forget those calls.
    void Connect() {
        Click(main.get(), 1044);
        Click(main.get(), 1043);
        ASSERT_TRUE(layer.IsConnected());
        library.Clear();
        prompts.messages.clear();
    }

    // The newest secondary dialog of this kind opened by `button`.
    template <class T>
    T *Open(int button) {
        Click(main.get(), button);
        const auto dialogs = main->findChildren<T *>();
        EXPECT_FALSE(dialogs.isEmpty());
        return dialogs.isEmpty() ? nullptr : dialogs.back();
    }

    RecordingLibrary library;
    CommandLayer layer{library.Table()};
    RecordingPrompts prompts;
    std::unique_ptr<MainDialog> main;
};

}  // namespace dlgdemo
