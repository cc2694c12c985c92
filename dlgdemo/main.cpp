// velmo_dlgdemo - the dialog-based operator panel for a three-axis machine.
#include "command_layer.h"
#include "library_table.h"
#include "main_dialog.h"
#include "prompts.h"
#include "qt_translations.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // The translator is installed before the dialog is built, so its texts can already use it.
    QTranslator qtTexts;
    if (dlgdemo::LoadQtTranslations(qtTexts, QLocale::system())) QApplication::installTranslator(&qtTexts);
    dlgdemo::CommandLayer layer(LinkedLibrary());
    dlgdemo::DialogPrompts prompts;
    // Declared last, the dialog is destroyed first, while the layer and prompts passed to it still
    // exist.
    dlgdemo::MainDialog dialog(layer, prompts);
    dialog.exec();
    return 0;
}
