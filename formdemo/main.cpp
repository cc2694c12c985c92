// velmo_formdemo: the form-based three-axis operator panel.
#include "library_binding.h"
#include "main_window.h"
#include "program_icon.h"
#include "qt_translations.h"
#include "twips.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QTranslator qtTexts;
    if (formdemo::LoadQtTranslations(qtTexts, QLocale::system())) QApplication::installTranslator(&qtTexts);
    QApplication::setApplicationName(formdemo::ProgramTitle());
    QApplication::setWindowIcon(formdemo::ProgramIcon());

    // Locals are destroyed in reverse order, so the window goes first, while the session and the
    // prompts it holds by reference still exist. The library is not loaded here but at the first
    // call through the table.
    formdemo::Session session(formdemo::LibraryTable());
    formdemo::WidgetPrompts prompts;
    formdemo::MainWindow form1(session, prompts);
    formdemo::CenterOnScreen(&form1);
    form1.show();
    return QApplication::exec();
}
