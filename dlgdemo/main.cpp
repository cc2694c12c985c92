// velmo_dlgdemo - the dialog-based operator panel for a three-axis machine.
#include "command_layer.h"
#include "library_table.h"
#include "main_dialog.h"
#include "prompts.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    CommandLayer layer(LinkedLibrary());
    DialogPrompts prompts;
    MainDialog dialog(layer, prompts);
    dialog.exec();
    return 0;
}
