#pragma once
// Qt's own texts (standard buttons, file dialogs, context menus) in the installation's language.
#include <QString>

namespace velmora {

// Replaces the Qt translation in use by the one of locale ("es_VE" falls back to Spanish),
// read from Qt's translations folder. False, and Qt's own English, when none is installed for
// that language.
bool InstalarTraduccionesQt(const QString& locale);

}  // namespace velmora
