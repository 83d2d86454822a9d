/*
 * Keeps at most one qtbase translator installed and swaps it when the locale changes.
 */
#include "core/TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace velmora {

bool InstalarTraduccionesQt(const QString& locale) {
  // Holds the installed translator. It is removed before any load, so a failed load leaves Qt's
  // own English.
  static QTranslator* actual = nullptr;
  if (actual) {
    QCoreApplication::removeTranslator(actual);
    delete actual;
    actual = nullptr;
  }
  // A translator that fails to load is freed by the unique_ptr.
  auto traductor = std::make_unique<QTranslator>();
  if (!traductor->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  actual = traductor.release();
  QCoreApplication::installTranslator(actual);
  return true;
}

}  // namespace velmora
