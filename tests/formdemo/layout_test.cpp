// Every control of the four windows: name, caption or text, tooltip,
// enabled state, parent frame, and place in pixels from twips.
#include "flex_grid.h"
#include "harness.h"
#include "twips.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

namespace formdemo::test {
namespace {

// Compares every listed control of the four windows with a row of expected values. A test opens a
// window through a Harness, passes its client size to ExpectClient and a table of Control rows to
// ExpectControls, which finds each widget by name and reads its caption through TextOf. Places and
// sizes are written in twips and converted at the widget's own dpi, so the tables do not depend on
// the screen's scale. No test here connects a device, so the tables describe the windows as they
// look before a connection. The Twips test pins the conversion that the other tests rest on.
struct Control {
    const char *name;
    const char *text;  // caption, text or frame title
    // In twips, relative to the parent widget: Text1 at 480, 360 inside Frame1 at 120, 960 lies at
    // 600, 1320 in the main window.
    int left, top, width, height;
    const char *parent = nullptr;  // frame name, or null for the window
    // A row that leaves this out expects no tooltip at all, so a stray one fails the check.
    const char *tip = "";
    bool enabled = true;
};

// Tries one widget class after another. The classes do not derive from each other, so the order of
// the casts does not matter; radio buttons are covered by QAbstractButton.
QString TextOf(const QWidget *w) {
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) return b->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->text();
    if (auto *l = qobject_cast<const QLabel *>(w)) return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w)) return g->title();
    if (auto *c = qobject_cast<const QComboBox *>(w)) return c->currentText();
    // Other widgets, such as the grid, give a null string, which compares equal to the "" in their
    // rows.
    return {};
}

// Failures are expectations, not assertions, and carry the control's name, so one run reports
// every control that differs.
void ExpectControls(const QWidget *window, const std::vector<Control> &controls) {
    for (const Control &c : controls) {
        const QWidget *w = Harness::Find<QWidget>(window, c.name);
        // Find has already recorded the failure; skipping avoids a null pointer and still checks
        // the remaining rows.
        if (!w) continue;
        EXPECT_EQ(TextOf(w), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.tip)) << c.name;
        // Qt also reports a widget as disabled when a parent is, so an enabled control inside a
        // frame shows that its frame is enabled too.
        EXPECT_EQ(w->isEnabled(), c.enabled) << c.name;
        // A null parent in the row means that the control sits directly on the window, whose own
        // object name is then expected.
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(c.parent ? c.parent : "").isEmpty()
                                                       ? window->objectName()
                                                       : QString::fromLatin1(c.parent))
            << c.name;
        if (auto *label = qobject_cast<const QLabel *>(w)) {  // its whole text shows
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << c.name;
        }
        // The two directions may differ in dpi, so each is converted with its own. At 96 dpi a
        // twip is 1/15 pixel: a width of 1695 gives 113 pixels and a height of 270 gives 18.
        const int dx = w->logicalDpiX(), dy = w->logicalDpiY();
        EXPECT_EQ(w->geometry(), QRect(TwipsToPixels(c.left, dx), TwipsToPixels(c.top, dy), TwipsToPixels(c.width, dx),
                                       TwipsToPixels(c.height, dy)))
            << c.name;
    }
}

// QWidget::size leaves out the title bar and borders, so this is the client area: 8625 by 5550
// twips is 575 by 370 pixels at 96 dpi.
void ExpectClient(const QWidget *window, int width, int height) {
    EXPECT_EQ(window->size(),
              QSize(TwipsToPixels(width, window->logicalDpiX()), TwipsToPixels(height, window->logicalDpiY())))
        << window->objectName().toStdString();
}

// There are 1440 twips to the inch, so pixels are twips * dpi / 1440, rounded to the nearest: 8625
// * 120 / 1440 = 718.75 gives 719.
TEST(Twips, ToPixelsAtTheLogicalDpi) {
    EXPECT_EQ(TwipsToPixels(1440, 96), 96);
    EXPECT_EQ(TwipsToPixels(375, 96), 25);
    EXPECT_EQ(TwipsToPixels(375, 144), 38);  // 37.5 rounds up
    EXPECT_EQ(TwipsToPixels(8625, 120), 719);
}

// The disabled rows are the boxes and the stop button that cannot be used while no device is
// connected and no run is going on.
TEST(Layout, MainWindow) {
    Harness h;
    EXPECT_EQ(h.window->objectName(), "form1");
    EXPECT_EQ(h.window->windowTitle(), "Velmo");
    EXPECT_FALSE(h.window->windowFlags() & Qt::WindowMaximizeButtonHint);
    ExpectClient(h.window.get(), 8625, 5550);
    ExpectControls(h.window.get(),
                   {
                       {"Combo1", "请搜索设备", 240, 120, 2415, 300},
                       {"Command4", "搜索设备", 240, 480, 1095, 375},
                       {"Command5", "连接设备", 1440, 480, 1095, 375},
                       {"Frame1", "输入点监控", 120, 960, 2535, 1335},
                       {"Text1", "", 480, 360, 1695, 270, "Frame1", "", false},
                       {"Text2", "", 480, 840, 1695, 270, "Frame1", "", false},
                       {"Frame2", "当前速度显示", 120, 2400, 2535, 1455},
                       {"Label1(0)", "X:", 240, 360, 255, 255, "Frame2"},
                       {"Label3(0)", "Y:", 240, 720, 255, 255, "Frame2"},
                       {"Label4(0)", "Z:", 240, 1080, 255, 255, "Frame2"},
                       {"Text5", "0", 600, 360, 1575, 270, "Frame2", "X轴速度", false},
                       {"Text6", "0", 600, 720, 1575, 270, "Frame2", "Y轴速度", false},
                       {"Text7", "0", 600, 1080, 1575, 270, "Frame2", "Z轴速度", false},
                       {"Frame3", "当前坐标点显示", 120, 3960, 2535, 1455},
                       {"Label2", "X:", 240, 360, 255, 255, "Frame3"},
                       {"Label5", "Y:", 240, 720, 375, 255, "Frame3"},
                       {"Label6", "Z:", 240, 1080, 375, 255, "Frame3"},
                       {"Text8", "0", 600, 360, 1575, 270, "Frame3", "X轴坐标", false},
                       {"Text9", "0", 600, 720, 1575, 270, "Frame3", "Y轴坐标", false},
                       {"Text10", "0", 600, 1080, 1575, 270, "Frame3", "Z轴坐标", false},
                       {"MSHFlexGrid1", "", 2880, 120, 5640, 4260},
                       {"Text11", "Text11", 4800, 2640, 1455, 270},
                       {"Command1", "自动运行", 2880, 4560, 975, 375, nullptr, "循环发送表格中的数据"},
                       {"Command3", "停止", 2880, 5040, 975, 375, nullptr, "停止发送表格中的数据", false},
                       {"Command9", "X回零", 3960, 4560, 975, 375, nullptr, "X轴回零"},
                       {"Command10", "Y回零", 5040, 4560, 975, 375, nullptr, "Y轴回零"},
                       {"Command11", "Z回零", 3960, 5040, 975, 375, nullptr, "Z轴回零"},
                       {"Command12", "清除错误", 5040, 5040, 975, 375, nullptr, "清除各轴的错误标记"},
                       {"Command2", "搜寻原点", 6120, 4560, 1095, 375, nullptr, "搜寻或设置机械原点"},
                       {"Command6", "示教", 6120, 5040, 1095, 375},
                       {"Command8", "执行配置文件", 7320, 4560, 1215, 375, nullptr, "执行配置文件中的指令"},
                       {"Command7", "设置参数", 7320, 5040, 1215, 375},
                   });
    // The cell editor has a place and text in the table above although it is hidden; geometry can
    // be read from a hidden widget.
    EXPECT_TRUE(h.find("Text11")->isHidden());
    auto *grid = h.find<FlexGrid>("MSHFlexGrid1");
    // Column 0 here is the first data column, since the row titles live in the vertical header. At
    // 96 dpi the widths are 100 and 53 pixels.
    EXPECT_EQ(grid->columnWidth(0), TwipsToPixels(1500, grid->logicalDpiX()));
    EXPECT_EQ(grid->verticalHeader()->width(), TwipsToPixels(800, grid->logicalDpiX()));
}

// Text1 still shows its own name, because without a device the window reads no homing code into
// it.
TEST(Layout, OriginWindow) {
    Harness h;
    h.click("Command2");
    QWidget *w = h.find("Dialog");
    EXPECT_EQ(w->windowTitle(), "设置原点");
    ExpectClient(w, 4485, 2865);
    ExpectControls(w, {
                          {"Label2", "选择设置原点的轴:", 240, 240, 1575, 255},
                          {"Option1", "X轴", 1920, 240, 735, 255},
                          {"Option2", "Y轴", 2760, 240, 735, 255},
                          {"Option3", "Z轴", 3600, 240, 735, 255},
                          {"Frame1", "自动搜寻原点", 120, 720, 4215, 1335},
                          {"Label1", "设置动作(homeseq):", 360, 360, 1695, 255, "Frame1"},
                          {"Text1", "Text1", 2280, 360, 1575, 270, "Frame1"},
                          {"Command1", "正方向搜寻", 240, 720, 1575, 375, "Frame1"},
                          {"Command2", "负方向搜寻", 2280, 720, 1575, 375, "Frame1"},
                          {"Command3", "置当前点为原点", 360, 2280, 1575, 375},
                          {"Command4", "确定", 2400, 2280, 1575, 375},
                      });
    EXPECT_TRUE(Harness::Find<QRadioButton>(w, "Option1")->isChecked());
}

// The teach window is looked up among the application's top-level widgets rather than below the
// main window, so the test does not depend on who its parent is.
TEST(Layout, TeachWindow) {
    Harness h;
    h.click("Command6");
    QWidget *w = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == "Dialog1" && top->isVisible()) w = top;
    // Must stop the test here, as the lines below use the pointer without a further check.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Velmo_示教");
    ExpectClient(w, 9030, 4050);
    ExpectControls(
        w, {
               {"Frame1", "点动", 120, 120, 3015, 1695},          {"Command4", "Y-", 960, 360, 615, 375},
               {"Command6", "Z-", 2400, 360, 615, 375},           {"Command2", "X-", 240, 720, 615, 375},
               {"Command3", "X+", 1680, 720, 615, 375},           {"Command5", "Y+", 960, 1200, 615, 375},
               {"Command7", "Z+", 2400, 1200, 615, 375},          {"Label1", "X轴比率:", 480, 1920, 735, 255},
               {"Text1", "Text1", 1320, 1920, 1095, 270},         {"Label2", "Y轴比率:", 480, 2400, 735, 255},
               {"Text2", "Text2", 1320, 2400, 1095, 270},         {"Label3", "Z轴比率:", 480, 2880, 735, 255},
               {"Text3", "Text3", 1320, 2880, 1095, 270},         {"Command8", "设置比率", 840, 3360, 1455, 375},
               {"Command1", "存入点坐标", 3000, 3360, 1455, 375}, {"Command9", "导出坐标", 4680, 3360, 1335, 375},
               {"OKButton", "返回", 7560, 3360, 1215, 375},       {"MSHFlexGrid1", "", 3240, 120, 5655, 3015},
               {"Text4", "Text4", 4200, 2160, 1215, 270},
           });
    EXPECT_TRUE(Harness::Find<QWidget>(w, "Text4")->isHidden());
    // Closed by hand so that a later search for a visible Dialog1 cannot meet this one.
    w->close();
}

TEST(Layout, ParameterWindow) {
    Harness h;
    h.click("Command7");
    QWidget *w = h.find("Dialog2");
    EXPECT_EQ(w->windowTitle(), "Velmo_设置参数");
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    ExpectClient(w, 6615, 2970);
    std::vector<Control> controls{
        {"Label4", "X轴", 2280, 120, 495, 255},
        {"Label5", "Y轴", 4080, 120, 495, 255},
        {"Label6", "Z轴", 5760, 120, 615, 255},
        {"Label1", "最大速度(maxvel):", 120, 600, 1575, 255},
        {"Label2", "加速度(accel):", 120, 1080, 1575, 255},
        {"Label3", "加加速度(jerk):", 120, 1560, 1575, 255},
        {"Label7", "停顿时间:", 120, 2280, 1455, 255},
        {"Text10", "0", 1800, 2280, 1335, 270},
        {"Label8", "us", 3240, 2280, 375, 255},
        {"Command1", "应用配置", 3840, 2280, 1095, 375},
        {"OKButton", "取消", 5280, 2280, 1215, 375},
    };
    // Control keeps bare pointers, so the names must outlive the vector; string literals do.
    static const char *const names[] = {"Text1", "Text2", "Text3", "Text4", "Text5",
                                        "Text6", "Text7", "Text8", "Text9"};
    // The boxes run down each axis column before going to the next. For i = 4, Text5, the column
    // is 1 and the row 1, giving left 3480 and top 1080.
    for (int i = 0; i < 9; ++i)
        controls.push_back({names[i], names[i], 1800 + 1680 * (i / 3), 600 + 480 * (i % 3), 1335, 270});
    ExpectControls(w, controls);
}

}  // namespace
}  // namespace formdemo::test
