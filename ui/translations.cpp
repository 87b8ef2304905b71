#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kyrolane {

bool LoadQtTranslations(QCoreApplication& application, QTranslator& translator) {
    // Russian whatever the system's language: the window itself speaks nothing else.
    if (!translator.load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    return application.installTranslator(&translator);
}

} // namespace kyrolane
