#pragma once
// The logged-in user and its group, filled once by a successful login.
#include <QString>

namespace velmora {

struct Sesion {
  QString usuario, clave, nivel, nombre, grupo;
  QString ch;
  int ticket_cobro = 0;
  int cupoviptf = 0;
  QString name_empresa, rif_empresa, direccion_empresa, tlf_empresa;
  int mostrar_tf = 0, mostrar_pt = 0, mostrar_td = 0;
};

}  // namespace velmora
