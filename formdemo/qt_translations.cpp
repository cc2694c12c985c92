/*
 * Fills a translator with Qt's own interface texts, falling back to the Chinese catalog when none
 * loads for the given locale.
 */
#include "qt_translations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace formdemo {

bool LoadQtTranslations(QTranslator &translator, const QLocale &locale) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString catalog = QStringLiteral("qtbase");
    const QString separator = QStringLiteral("_");
    // The second load runs only if the first fails; installing the translator is left to the
    // caller.
    return translator.load(locale, catalog, separator, folder) ||
           translator.load(QLocale(QLocale::Chinese, QLocale::China), catalog, separator, folder);
}

}  // namespace formdemo
