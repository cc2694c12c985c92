/*
 * Builds a fixed-size-template about box from a constant control table and closes it with an
 * accepted result when its button is clicked.
 */
#include "about_dialog.h"

#include "dialog_template.h"

#include <QPushButton>

namespace dlgdemo {

namespace {

using K = ControlKind;

// Dialog resource 100.
constexpr ControlTemplate kControls[] = {
    {kNoId, K::Icon, nullptr, 11, 17, 20, 20},
    {kNoId, K::Label, "velmo_dlgdemo 1.0 版", 40, 10, 119, 8},
    {kNoId, K::Label, "版权所有 (C) 2026 Velmo", 40, 25, 119, 8},
    {1, K::DefaultButton, "确定", 178, 7, 50, 14},
};
constexpr DialogTemplate kTemplate{"关于 velmo_dlgdemo", 235, 55, kControls};

}  // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    const auto controls = BuildDialog(*this, kTemplate);
    // 1 is the button's id in kControls; the static_cast relies on that entry being a push button.
    connect(static_cast<QPushButton *>(controls[1]), &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace dlgdemo
