#include "core/ArchivoLegible.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <QFile>

namespace velmora {

QString AvisoArchivoLegible(const QString& ruta) {
  struct stat st {};
  if (::stat(QFile::encodeName(ruta).constData(), &st) != 0) return QString();
  bool legible = (st.st_mode & S_IROTH) != 0;
  if (!legible && (st.st_mode & S_IRGRP)) {
    // Debian gives each user a group of their own name: readable by that group is by the owner.
    const passwd* dueno = ::getpwuid(st.st_uid);
    const group* g = ::getgrgid(st.st_gid);
    const bool propio = dueno && g && QByteArray(dueno->pw_name) == QByteArray(g->gr_name) &&
                        (g->gr_mem == nullptr || g->gr_mem[0] == nullptr);
    legible = !propio;
  }
  if (!legible) return QString();
  return QStringLiteral("AVISO: el archivo de instalación %1 guarda la clave del servidor central y otros usuarios de "
                        "este equipo pueden leerlo (permisos %2). Ejecute: chmod 600 %1")
      .arg(ruta)
      .arg(st.st_mode & 0777, 3, 8, QChar(u'0'));
}

}  // namespace velmora
