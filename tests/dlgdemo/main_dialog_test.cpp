// The main dialog's buttons and events over the recording table: device
// search and connection, clearing errors, returning to the origin, the
// command file, the motion display, Enter, the secondary dialogs and the
// about box.
#include "about_dialog.h"
#include "dialog_fixture.h"
#include "messages.h"
#include "point_grid.h"
#include "teach_dialog.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

namespace dlgdemo {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Adds two readable views for comparing in one step: the texts of the controller list in their
// order, and the recorded library calls as strings. The record runs on until library.Clear(), so
// tests clear it before the step they examine.
class MainDialogTest : public DialogTest {
protected:
    QStringList Entries() {
        QStringList entries;
        auto *list = Control<QComboBox>(main.get(), 1042);
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        return entries;
    }
    std::vector<std::string> DeviceCalls() {
        std::vector<std::string> calls;
        for (const LibraryCall &call : library.Calls()) calls.push_back(Describe(call));
        return calls;
    }
};

// The fixture has already built and shown the dialog, so the empty record proves that neither step
// touches the library.
TEST_F(MainDialogTest, StartsDisconnectedAndSendsNothing) {
    EXPECT_EQ(Control(main.get(), 1043)->text(), "连接设备");
    EXPECT_EQ(main->windowTitle(), "Dlg_Example_VELMO");
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_TRUE(library.Calls().empty());
}

// The first call asks for the number of devices and the next three for one description each. The
// failed read of device 1 therefore does not end the search: C is still listed, under its own
// number 2, and the first entry found becomes the selected one.
TEST_F(MainDialogTest, SearchListsEachDescriptionWithItsDeviceNumber) {
    library.devices = {"A", "B", "C"};
    library.unreadable = {1};
    Click(main.get(), 1044);
    EXPECT_EQ(Entries(), (QStringList{"A[0]", "C[2]"}));
    EXPECT_EQ(Control<QComboBox>(main.get(), 1042)->currentText(), "A[0]");
    EXPECT_THAT(DeviceCalls(), ElementsAre("ListDevices 2147483648", "ListDevices 1073741826", "ListDevices 1073741826",
                                           "ListDevices 1073741826"));
    EXPECT_THAT(prompts.messages, IsEmpty());
}

// A failed count is reported just like an empty result, even though device A is present in the
// second case. Messages are cleared for each case because both run on the same dialog.
TEST_F(MainDialogTest, SearchFindingNothingSaysSo) {
    struct Case {
        const char *name;
        std::vector<std::string> devices;
        bool countFails;
    };
    const Case cases[] = {{"no device", {}, false}, {"counting fails", {"A"}, true}};
    for (const Case &c : cases) {
        library.devices = c.devices;
        library.countFails = c.countFails;
        prompts.messages.clear();
        Click(main.get(), 1044);
        EXPECT_TRUE(Entries().isEmpty()) << c.name;
        EXPECT_THAT(prompts.messages, ElementsAre(kNoDeviceFound)) << c.name;
    }
}

// The list shows "Axis [2] box[0]", but the library must be given the description without the
// added number. The button's text follows the connection in both directions.
TEST_F(MainDialogTest, ConnectOpensTheSelectedDescriptionAndDisconnectCloses) {
    library.devices = {"Axis [2] box", "B"};
    Click(main.get(), 1044);
    library.Clear();
    Click(main.get(), 1043);
    EXPECT_THAT(DeviceCalls(), ElementsAre("OpenEx Axis [2] box"));
    EXPECT_EQ(Control(main.get(), 1043)->text(), "断开设备");
    EXPECT_TRUE(layer.IsConnected());

    library.Clear();
    Click(main.get(), 1043);
    // An ASSERT, because the next line indexes the first call.
    ASSERT_THAT(DeviceCalls(), ElementsAre("Close"));
    EXPECT_EQ(library.Calls()[0].handle, FakeHandle(0));
    EXPECT_EQ(Control(main.get(), 1043)->text(), "连接设备");
    EXPECT_FALSE(layer.IsConnected());
    // The record was cleared before the second click, so this checks that the lock is held during
    // the close.
    for (const LibraryCall &call : library.Calls()) EXPECT_TRUE(call.lockHeld);
}

// Without a search the list has no text, and the open is still attempted with an empty
// description. Its failure leads to the message and leaves the button offering to connect.
TEST_F(MainDialogTest, ConnectWithAnEmptyListCannotOpen) {
    Click(main.get(), 1043);
    EXPECT_THAT(DeviceCalls(), ElementsAre("OpenEx "));
    EXPECT_THAT(prompts.messages, ElementsAre(kCannotOpenDevice));
    EXPECT_EQ(Control(main.get(), 1043)->text(), "连接设备");
}

// The device has to be closed before the listing starts, so Close comes first in the record. The
// click on 1006 then confirms that the dialog really counts as disconnected and that the search
// did not reconnect by itself.
TEST_F(MainDialogTest, SearchWhileConnectedDisconnectsFirst) {
    Connect();
    Click(main.get(), 1044);
    EXPECT_THAT(DeviceCalls(), ElementsAre("Close", "ListDevices 2147483648", "ListDevices 1073741826"));
    EXPECT_EQ(Control(main.get(), 1043)->text(), "连接设备");
    Click(main.get(), 1006);
    EXPECT_THAT(prompts.messages, ElementsAre(kNotConnected));
}

// Each write is answered with 4 here, yet the remaining axes still get theirs and no message
// appears: one failing axis does not keep the others from being cleared.
TEST_F(MainDialogTest, ClearErrorsWritesErrorOfEachAxis) {
    Click(main.get(), 1006);
    EXPECT_THAT(prompts.messages, ElementsAre(kNotConnected));
    EXPECT_TRUE(library.Lines().empty());
    Connect();
    library.SetHook([](const LibraryCall &, int32_t *) -> std::optional<int32_t> { return 4; });
    Click(main.get(), 1006);
    EXPECT_THAT(library.Lines(), ElementsAre("WR0 wr error 0 0", "WR0 wr error 0 1", "WR0 wr error 0 2"));
    EXPECT_THAT(prompts.messages, IsEmpty());
}

// The reads and the profile write go over channel 0, then the target and the start of the move
// over channel 1. The target is the origin position just read, so an hmposp of -2500 turns into
// tgpos -2500.
TEST_F(MainDialogTest, ReturnToOriginQueuesTheMoveToTheOriginPosition) {
    struct Case {
        int button;
        int axis;
    };
    const Case cases[] = {{1002, 0}, {1003, 1}, {1004, 2}};
    Connect();
    for (const Case &c : cases) {
        const std::string a = std::to_string(c.axis);
        library.Clear();
        // Bit 3 marks a found origin; the additional bit 0x0100 shows that the bit is tested, not
        // the whole word compared.
        library.values["rd status " + a] = 0x0008 | 0x0100;
        library.values["rd hmposp " + a] = -2500;
        Click(main.get(), c.button);
        EXPECT_THAT(library.Lines(), ElementsAre("RD0 rd status " + a, "WR0 wr profile 1 " + a, "RD0 rd hmposp " + a,
                                                 "WR1 wr tgpos -2500 " + a, "WR1 wr mov -1 " + a))
            << c.button;
    }
    EXPECT_THAT(prompts.messages, IsEmpty());
}

// Both ways of not knowing the origin end after the status read, before the profile is changed or
// a move is queued: first a status with bit 3 clear, then a read that fails although the stored
// status would have the bit set.
TEST_F(MainDialogTest, ReturnToOriginWithoutAFoundOriginSendsNothingFurther) {
    Connect();
    library.values["rd status 1"] = 0xFFF7;  // every bit but bit 3
    Click(main.get(), 1003);
    EXPECT_THAT(library.Lines(), ElementsAre("RD0 rd status 1"));
    EXPECT_THAT(prompts.messages, ElementsAre(kSearchOriginFirst));

    library.Clear();
    prompts.messages.clear();
    library.values["rd status 2"] = 8;
    library.SetHook([](const LibraryCall &, int32_t *) -> std::optional<int32_t> { return 3; });  // read fails
    Click(main.get(), 1004);
    EXPECT_THAT(library.Lines(), ElementsAre("RD0 rd status 2"));
    EXPECT_THAT(prompts.messages, ElementsAre(kSearchOriginFirst));
}

// A queued line answered with 10 is sent again until it is accepted, and only then does the next
// one follow. Two refusals therefore give three tgpos lines and a single mov, so the move cannot
// start ahead of its target.
TEST_F(MainDialogTest, ReturnToOriginRepeatsTheQueuedLinesOnTen) {
    Connect();
    library.values["rd status 0"] = 8;
    library.values["rd hmposp 0"] = 77;
    // The counter lives in the lambda and advances on channel 1 calls only, so the three channel 0
    // lines use up none of the refusals. Returning nullopt leaves the call to the recording
    // library's usual answer.
    library.SetHook([n = 0](const LibraryCall &call, int32_t *) mutable -> std::optional<int32_t> {
        if (call.channel == 1 && n++ < 2) return 10;
        return std::nullopt;
    });
    Click(main.get(), 1002);
    EXPECT_THAT(library.Lines(),
                ElementsAre("RD0 rd status 0", "WR0 wr profile 1 0", "RD0 rd hmposp 0", "WR1 wr tgpos 77 0",
                            "WR1 wr tgpos 77 0", "WR1 wr tgpos 77 0", "WR1 wr mov -1 0"));
}

// The connection is checked before anything else, so button 1009 does not even ask for a file
// name. The buttons that open the secondary dialogs are not in this list, since those open without
// a device.
TEST_F(MainDialogTest, EveryButtonSaysNotConnectedWithoutADevice) {
    for (int button : {1001, 1002, 1003, 1004, 1006, 1009}) {
        prompts.messages.clear();
        Click(main.get(), button);
        EXPECT_THAT(prompts.messages, ElementsAre(kNotConnected)) << button;
    }
    EXPECT_EQ(prompts.fileDialogs, 0);
    EXPECT_TRUE(library.Calls().empty());
}

// The directory is a member, so the files written for a test last until it ends and are then
// removed with it.
class CommandFileButtonTest : public MainDialogTest {
protected:
    // Returns the full path. The local QFile closes on return, so the bytes are on disk before the
    // dialog opens the file.
    QString Write(const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir dir;
};

// The first line ends in CR LF and the last has no line end at all; both must arrive whole, in
// file order, and without the CR.
TEST_F(CommandFileButtonTest, SendsTheChosenFile) {
    Connect();
    prompts.fileName = Write("limits.txt", "wr maxvel 50000 0\r\nwr accel 20000 0");
    Click(main.get(), 1009);
    EXPECT_EQ(prompts.fileDialogs, 1);
    EXPECT_THAT(library.Lines(), ElementsAre("WR0 wr maxvel 50000 0", "WR0 wr accel 20000 0"));
    EXPECT_THAT(prompts.messages, IsEmpty());
}

// An empty optional stands for a cancelled file dialog and is passed over silently. A missing file
// and a directory both fail to open, and in neither case may a line be sent.
TEST_F(CommandFileButtonTest, CancelOrAFileThatCannotBeOpened) {
    Connect();
    prompts.fileName.reset();
    Click(main.get(), 1009);
    EXPECT_THAT(prompts.messages, IsEmpty());
    for (const QString &name : {dir.filePath("missing.txt"), dir.path()}) {
        prompts.messages.clear();
        prompts.fileName = name;
        Click(main.get(), 1009);
        EXPECT_THAT(prompts.messages, ElementsAre(kCannotOpenFile)) << name.toStdString();
    }
    EXPECT_TRUE(library.Lines().empty());
}

TEST_F(MainDialogTest, TheMotionDisplayShowsVelocitiesAndPositions) {
    Connect();
    const int32_t velocities[] = {120, -5, 0};
    const int32_t positions[] = {1000, 500, -250};
    for (int axis = 0; axis < 3; ++axis) {
        library.values["rd curvel " + std::to_string(axis)] = velocities[axis];
        library.values["rd encp " + std::to_string(axis)] = positions[axis];
    }
    // Called directly instead of waiting for the timer, so that exactly one round of reads is
    // recorded: three velocities, then three positions.
    main->StatusTick();
    EXPECT_THAT(library.Lines(), ElementsAre("RD0 rd curvel 0", "RD0 rd curvel 1", "RD0 rd curvel 2", "RD0 rd encp 0",
                                             "RD0 rd encp 1", "RD0 rd encp 2"));
    const char *shown[] = {"120", "-5", "0", "1000", "500", "-250"};
    // Boxes 1010 to 1012 show the velocities of axes 0 to 2, and 1013 to 1015 the positions, so
    // the position of axis 1 is in 1014.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(main.get(), 1010 + i), shown[i]) << 1010 + i;

    // Only the position read of axis 1 fails. The 999 stored for it must not appear, while axis 2,
    // read after it, still changes to 7.
    library.SetHook([](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
        return call.line == "rd encp 1" ? std::optional<int32_t>(3) : std::nullopt;
    });
    library.values["rd encp 1"] = 999;
    library.values["rd encp 2"] = 7;
    main->StatusTick();
    EXPECT_EQ(Text(main.get(), 1014), "500");  // a failed read keeps the old text
    EXPECT_EQ(Text(main.get(), 1015), "7");
}

// Each of these controls would give itself away if Enter pressed it: 1 would close the dialog, and
// 1043 would close the device and leave a call in the record. Return and the keypad's Enter are
// different keys in Qt, so both are sent.
TEST_F(MainDialogTest, EnterOutsideTheCellEditorDoesNothing) {
    Connect();
    bool closed = false;
    QObject::connect(main.get(), &QDialog::finished, [&] { closed = true; });
    for (int id : {1, 1006, 1043, 1042}) {
        auto *control = main->findChild<QWidget *>(QString::number(id));
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        QTest::keyClick(control, Qt::Key_Enter);
    }
    EXPECT_FALSE(closed);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(library.Calls().empty());
    EXPECT_THAT(prompts.messages, IsEmpty());
}

// Each click creates a new modeless dialog with a table of its own, so text put into one must not
// show up in the other.
TEST_F(MainDialogTest, TeachTwiceOpensTwoIndependentDialogs) {
    auto *first = Open<TeachDialog>(1007);
    auto *second = Open<TeachDialog>(1007);
    ASSERT_NE(first, second);
    first->Table().SetTextMatrix(1, 1, "5");
    EXPECT_EQ(second->Table().TextMatrix(1, 1), "");
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    EXPECT_FALSE(first->isModal());
    first->close();
    // Closing only schedules the deletion. The test runs no event loop that would carry it out, so
    // the pending deletions are delivered here; after this line the first pointer must not be
    // used.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->findChildren<TeachDialog *>().size(), 1);
}

// The argument names the one button that stays enabled, such as 1001, which has to remain usable
// for stopping a run. Zero matches none of them, so 1001 is disabled as well. Connect, search and
// close are outside the group.
TEST_F(MainDialogTest, TheActionButtonsAreDisabledAndEnabledTogether) {
    const int actions[] = {1001, 1002, 1003, 1004, 1009, 1007, 1005, 1006, 1008};
    main->DisableMainButtons(1001);
    for (int id : actions) EXPECT_EQ(Control(main.get(), id)->isEnabled(), id == 1001) << id;
    for (int id : {1043, 1044, 1}) EXPECT_TRUE(Control(main.get(), id)->isEnabled()) << id;
    main->DisableMainButtons(0);
    EXPECT_FALSE(Control(main.get(), 1001)->isEnabled());
    main->EnableMainButtons();
    for (int id : actions) EXPECT_TRUE(Control(main.get(), id)->isEnabled()) << id;
}

TEST_F(MainDialogTest, SystemCommandSixteenShowsTheAboutBox) {
    QString caption, version;
    // SystemCommand does not return while the modal box is open, so the check is queued beforehand
    // and runs in the box's own event loop. It copies the texts out and then clicks button 1,
    // which lets the call return.
    QTimer::singleShot(0, [&] {
        if (auto *about = qobject_cast<AboutDialog *>(QApplication::activeModalWidget())) {
            caption = about->windowTitle();
            for (QLabel *label : about->findChildren<QLabel *>()) {
                if (label->text().startsWith("velmo_dlgdemo")) version = label->text();
            }
            about->findChild<QPushButton *>("1")->click();
        }
    });
    main->SystemCommand(MainDialog::kAboutCommand);
    EXPECT_EQ(caption, "关于 velmo_dlgdemo");
    EXPECT_EQ(version, "velmo_dlgdemo 1.0 版");
}

// The window's menu (the right mouse button on the dialog) ends with a
// separator and the about entry of string resource 101, which opens the box.
TEST_F(MainDialogTest, TheWindowMenuOffersTheAboutEntry) {
    QStringList entries;
    bool aboutShown = false;
    // Showing the menu blocks as well, so the steps are queued before the event is sent and run
    // while the menu is open.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *about = nullptr;
        for (QAction *action : menu->actions()) {
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
            // Each entry that is not a separator overwrites the last, which leaves the bottom one,
            // the about entry.
            if (!action->isSeparator()) about = action;
        }
        // Has to be queued before the key press below, because that opens the modal box, and only
        // the box's event loop gets to run this and accept it.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<AboutDialog *>(QApplication::activeModalWidget())) {
                aboutShown = true;
                box->accept();
            }
        });
        menu->setActiveAction(about);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint at(20, 20);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, main->mapToGlobal(at));
    // Returns once the menu and the box are closed, so the values gathered by the timers can be
    // compared right after it.
    QApplication::sendEvent(main.get(), &event);
    EXPECT_EQ(entries, (QStringList{"-", "关于 velmo_dlgdemo(&A)..."}));
    EXPECT_TRUE(aboutShown);
}

// The Close button must release the device exactly once. Connect() has emptied the record, so a
// second Close or a line sent while ending would raise the count above one.
TEST_F(MainDialogTest, CloseClosesTheDeviceAndEnds) {
    Connect();
    Click(main.get(), 1);
    EXPECT_FALSE(main->isVisible());
    ASSERT_EQ(library.Calls().size(), 1u);
    EXPECT_EQ(Describe(library.Calls()[0]), "Close");
    EXPECT_FALSE(layer.IsConnected());
}

}  // namespace

}  // namespace dlgdemo
