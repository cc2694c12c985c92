// velmo_formdemo: the form-based three-axis operator panel.
#include "library_binding.h"
#include "main_window.h"
#include "program_icon.h"
#include "twips.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(formdemo::ProgramTitle());
    QApplication::setWindowIcon(formdemo::ProgramIcon());

    formdemo::Session session(formdemo::LibraryTable());
    formdemo::WidgetPrompts prompts;
    formdemo::MainWindow form1(session, prompts);
    formdemo::CenterOnScreen(&form1);
    form1.show();
    return QApplication::exec();
}
