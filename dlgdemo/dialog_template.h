// dialog_template.h - dialogs built from their templates: the caption, the
// size in dialog units and the controls in resource order, which is also the
// tab order. Each control keeps its identifier as its object name (and the
// "controlId" property); controls without one have the identifier -1.
#pragma once

#include <QHash>
#include <QString>

#include <span>

class QDialog;
class QWidget;

namespace dlgdemo {

enum class ControlKind {
    PushButton,     // not the default button; Enter presses it while it has the focus
    DefaultButton,  // the dialog's default push button
    DropList,       // selection-only drop-down list; height is the dropped list's
    Edit,
    ReadOnlyEdit,
    CellEditor,  // edit box, initially hidden
    Grid,        // a PointGrid
    GroupBox,
    Label,
    PushLikeCheck,  // check box drawn as a push button
    Radio,          // automatic radio button
    VerticalLine,   // sunken vertical line
    Icon,           // the program icon
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char *text;  // UTF-8
    int x, y, w, h;    // dialog units
};

struct DialogTemplate {
    const char *caption;
    int w, h;  // dialog units
    std::span<const ControlTemplate> controls;
};

constexpr int kNoId = -1;

// Creates the controls on `dialog`, sets its font, caption and fixed size,
// and returns the controls with identifiers by identifier.
QHash<int, QWidget *> BuildDialog(QDialog &dialog, const DialogTemplate &layout);

// The identifier of a control, or kNoId.
int ControlId(const QWidget *widget);

}  // namespace dlgdemo
