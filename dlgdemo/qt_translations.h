// qt_translations.h - the texts of Qt's own buttons and dialogs (OK, Yes,
// No, Open, Cancel, the file dialog's labels) in the operator's language.
#pragma once

class QLocale;
class QTranslator;

namespace dlgdemo {

// Loads Qt's translations for `locale` into `translator`, or the Simplified
// Chinese ones when Qt has none for that locale, the language of this
// program's own texts. False when neither is installed.
bool LoadQtTranslations(QTranslator &translator, const QLocale &locale);

}  // namespace dlgdemo
