#include "dialog_template.h"

#include "cell_editor.h"
#include "dialog_units.h"
#include "point_grid.h"
#include "program_icon.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace dlgdemo {

namespace {

// `hasDefault`: the dialog has a default button. Only then do its push
// buttons take Enter while they have the focus; the main dialog, which has
// none, never lets Enter press a button.
QWidget *CreateControl(QDialog &dialog, const ControlTemplate &control, const DialogUnits &units, bool hasDefault) {
    const QString text = QString::fromUtf8(control.text ? control.text : "");
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultButton: {
        // As in a dialog of the window system, Enter presses the push button
        // that has the focus, and the default button otherwise.
        auto *button = new QPushButton(text, &dialog);
        button->setAutoDefault(hasDefault);
        button->setDefault(control.kind == ControlKind::DefaultButton);
        return button;
    }
    case ControlKind::DropList: {
        auto *list = new QComboBox(&dialog);
        const int rowPixels = list->fontMetrics().height() + 2;
        list->setMaxVisibleItems(std::max(1, units.Y(control.h) / rowPixels - 1));
        return list;
    }
    case ControlKind::Edit: return new QLineEdit(&dialog);
    case ControlKind::ReadOnlyEdit: {
        auto *edit = new QLineEdit(&dialog);
        edit->setReadOnly(true);
        QPalette palette = edit->palette();  // read-only boxes look like the dialog
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
        return edit;
    }
    case ControlKind::CellEditor: {
        auto *edit = new CellEditor(&dialog);
        edit->hide();
        return edit;
    }
    case ControlKind::Grid: return new PointGrid(&dialog);
    case ControlKind::GroupBox: {
        auto *box = new QGroupBox(text, &dialog);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // As a dialog's group box: the frame's top edge runs through the
        // middle of the title, at the box's given top plus half a line.
        const int half = box->fontMetrics().height() / 2;
        box->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                                          "QGroupBox::title { subcontrol-origin: margin; left: %2px; padding: 0 2px; }")
                               .arg(half)
                               .arg(units.X(2)));
        return box;
    }
    case ControlKind::Label: return new QLabel(text, &dialog);
    case ControlKind::PushLikeCheck: {
        auto *button = new QPushButton(text, &dialog);
        button->setCheckable(true);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Radio: return new QRadioButton(text, &dialog);
    case ControlKind::VerticalLine: {
        auto *line = new QFrame(&dialog);
        line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        return line;
    }
    case ControlKind::Icon: {
        auto *icon = new QLabel(&dialog);
        icon->setPixmap(ProgramIcon().pixmap(units.X(control.w), units.Y(control.h)));
        return icon;
    }
    }
    return nullptr;
}

}  // namespace

QHash<int, QWidget *> BuildDialog(QDialog &dialog, const DialogTemplate &layout) {
    const QFont font = DialogFont();
    dialog.setFont(font);
    dialog.setWindowTitle(QString::fromUtf8(layout.caption));
    const DialogUnits units(font);

    const bool hasDefault = std::any_of(layout.controls.begin(), layout.controls.end(),
                                        [](const ControlTemplate &c) { return c.kind == ControlKind::DefaultButton; });
    QHash<int, QWidget *> controls;
    QList<QWidget *> frames;
    for (const ControlTemplate &control : layout.controls) {
        QWidget *widget = CreateControl(dialog, control, units, hasDefault);
        widget->setProperty("controlId", control.id);
        QRect geometry = units.ToPixels(control.x, control.y, control.w, control.h);
        if (control.kind == ControlKind::DropList)  // the closed box is one line high
            geometry.setHeight(widget->sizeHint().height());
        if (control.kind == ControlKind::VerticalLine) geometry.setWidth(std::max(geometry.width(), 2));
        widget->setGeometry(geometry);
        if (control.id != kNoId) {
            widget->setObjectName(QString::number(control.id));
            controls.insert(control.id, widget);
        }
        if (control.kind == ControlKind::GroupBox) frames << widget;
    }
    // Frames lie under the controls they frame, wherever they stand in the order.
    for (QWidget *frame : frames) frame->lower();
    dialog.setFixedSize(units.X(layout.w), units.Y(layout.h));
    return controls;
}

int ControlId(const QWidget *widget) {
    const QVariant id = widget ? widget->property("controlId") : QVariant();
    return id.isValid() ? id.toInt() : kNoId;
}

}  // namespace dlgdemo
