// about_dialog.h - the about box of the window's menu.
#pragma once

#include <QDialog>

namespace dlgdemo {

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

}  // namespace dlgdemo
