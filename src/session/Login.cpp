/*
 * Decides a login against the central database and turns its failures into messages.
 * VerificarIngreso reads a fresh settings snapshot, then checks user, password, schema, PC
 * binding, suspension, version and group in that fixed order, and each exit returns one
 * alternative of ResultadoIngreso. The Sesion is built only after every check passes.
 * RegistrarIngreso writes the date and MAC that the binding check compares on the next login, and
 * LiberarPc empties the MAC so that the check passes from any PC.
 */
#include "session/Login.h"

#include "core/Codes.h"
#include "core/Diario.h"
#include "core/Esquema.h"
#include "core/LocalDb.h"
#include "core/Sql.h"
#include "core/Tablas.h"
#include "session/Cifrado.h"

namespace velmora {

Mensaje MensajeErrorIngreso(const ErrorIngreso& e) {
  QString que;
  switch (e.tipo) {
    case ErrorIngreso::Tipo::Central:
      que = QStringLiteral("No se pudo completar el ingreso.");
      break;
    case ErrorIngreso::Tipo::Registro:
      que = QStringLiteral("No se pudo registrar el ingreso del usuario en el servidor central.");
      break;
    case ErrorIngreso::Tipo::BDLocal:
      que = QStringLiteral("No se pudo abrir la base de datos local de reportes de esta PC.");
      break;
    case ErrorIngreso::Tipo::Esquema:
      // A schema failure already carries its full text, so no lead sentence is put in front of it.
      return {e.detalle, kTituloInicioSesion, Icono::Error};
  }
  // Example: Registro with detail "X" gives the lead sentence, a blank line, then "X".
  return {que + QStringLiteral("\n\n") + e.detalle, kTituloInicioSesion, Icono::Error};
}

// Supervisor and Socio share vmg and Visor uses vmp. Every other level, including one not known
// here, falls back to vmt.
int VersionMinima(const Configuracion& k, const QString& nivel) {
  if (nivel == nivel::Supervisor || nivel == nivel::Socio) return k.vmg;
  if (nivel == nivel::Visor) return k.vmp;
  return k.vmt;
}

ResultadoIngreso VerificarIngreso(ConexionCentral& central, const DatosServidor& local, const QString& usuario,
                                  const QString& clave, const QString& macPc) {
  try {
    // The same snapshot is handed back in IngresoAceptado on success.
    const Configuracion k = central.CargarConfiguracion();
    // A missing settings row is a run-time error of the login like any failed read.
    if (k.vacia)
      return ErrorIngreso{ErrorIngreso::Tipo::Central,
                          QStringLiteral("La tabla configuracion del servidor central no tiene ninguna fila.")};

    // An unknown name gets the same "user or password" text, which does not say which of the two
    // was wrong.
    const std::optional<FilaUsuario> fila = BuscarUsuario(central.Db(), usuario);
    if (!fila) return IngresoRechazado{{kUsuarioNoValido, kTituloInicioSesion, Icono::Error}};

    // The lookup follows the column's collation (case and trailing blanks may be ignored);
    // the name must still be the stored one exactly.
    if (fila->usuario != usuario || Descifrar(fila->clave, kClaveContrasenas) != clave)
      return IngresoRechazado{{kClaveNoValida, kTituloInicioSesion, Icono::Error}};

    // A central database the terminal was never installed on cannot hold a sale or an archived
    // payment: the clerk hears it once, here, instead of at every sale.
    if (const QStringList faltas = FaltasEsquema(central.Db()); !faltas.isEmpty()) {
      // The log names what is missing; the clerk sees it through TextoEsquemaIncompleto.
      qCWarning(lcDiario).noquote() << QStringLiteral("ingreso de %1 rechazado: a la base central le falta: %2")
                                           .arg(usuario, faltas.join(QStringLiteral("; ")));
      return ErrorIngreso{ErrorIngreso::Tipo::Esquema, TextoEsquemaIncompleto(faltas)};
    }

    // The binding blocks only when three things hold: the last login date equals the settings'
    // date text, a MAC is stored, and it differs from this PC's. An empty MAC, as LiberarPc leaves
    // it, or a login on an earlier date lets any PC in.
    if (fila->fecha_ingreso == k.FechaTexto() && !fila->mac.isEmpty() && fila->mac != macPc)
      return FinPrograma{{QStringLiteral("Esta Sesión ya fue abierta en otra pc, Comuniquese con el Administrador"),
                          QStringLiteral("Control Manager"), Icono::Error}};

    // Suspension shows the collection text held in the settings (mcobro), not a fixed message.
    if (fila->estatus == kCuentaBaja)
      return FinPrograma{{k.mcobro, QStringLiteral("DEPARTAMENTO DE COBRANZA"), Icono::Error}};

    // Example: with vmt 12 and kVersionPrograma 11, a user of any level other than Supervisor,
    // Socio or Visor is stopped here.
    if (VersionMinima(k, fila->nivel) > kVersionPrograma)
      return FinPrograma{{QStringLiteral("La version es muy vieja, debe actualizar el sistema para poder ingresar"),
                          QStringLiteral("Actualizar"), Icono::Error}};

    // The group supplies the company and display fields. A user whose group row is missing gets no
    // session.
    const std::optional<FilaGrupo> grupo = BuscarGrupo(central.Db(), fila->grupo);
    if (!grupo)
      return ErrorIngreso{
          ErrorIngreso::Tipo::Central,
          QStringLiteral("El grupo \"%1\" del usuario no existe en el servidor central.").arg(fila->grupo)};

    Sesion s;
    s.usuario = fila->usuario;
    // The session keeps the stored, ciphered password, not the typed one.
    s.clave = fila->clave;
    s.grupo = fila->grupo;
    s.nivel = fila->nivel;
    s.nombre = fila->nombre;
    s.ch = grupo->ch;
    s.ticket_cobro = grupo->ticket_cobro;
    s.cupoviptf = grupo->cupoviptf;
    s.name_empresa = grupo->name_empresa;
    s.rif_empresa = grupo->rif_empresa;
    s.direccion_empresa = grupo->direccion_empresa;
    s.tlf_empresa = grupo->tlf_empresa;
    s.mostrar_tf = grupo->mostrar_tf;
    s.mostrar_pt = grupo->mostrar_pt;
    s.mostrar_td = grupo->mostrar_td;

    // Only a Supervisor opens the local report database. Its failure is reported as BDLocal so the
    // window can tell it apart from central errors.
    if (s.nivel == nivel::Supervisor) {
      try {
        ConectarLocal(local);
      } catch (const ErrorBD& e) {
        return ErrorIngreso{ErrorIngreso::Tipo::BDLocal, e.Texto()};
      }
    }
    return IngresoAceptado{s, k};
  } catch (const ErrorBD& e) {
    // Any ErrorBD from the reads above, including the settings read, ends as a Central error
    // carrying the server's text.
    return ErrorIngreso{ErrorIngreso::Tipo::Central, e.Texto()};
  }
}

void RegistrarIngreso(const QSqlDatabase& db, const QString& usuario, const QDateTime& ahora, const QString& mac,
                      const QString& ip) {
  // Date and time are written as separate yyyy-MM-dd and HH:mm:ss texts. The stored date is what
  // the next login's binding check compares with FechaTexto().
  EjecutarSql(db,
              QStringLiteral("UPDATE usuarios SET fecha_ingreso = ?, hora_ingreso = ?, mac = ?, ip_pc = ?, version = ? "
                             "WHERE usuario = ? LIMIT 1"),
              {ahora.date().toString(QStringLiteral("yyyy-MM-dd")), ahora.time().toString(QStringLiteral("HH:mm:ss")),
               mac, ip, kVersionPrograma, usuario});
}

void LiberarPc(const QSqlDatabase& db, const QString& usuario) {
  // Emptying the MAC lets this user's next login pass the PC binding check from any PC.
  EjecutarSql(db, QStringLiteral("UPDATE usuarios SET mac = '' WHERE usuario = ? LIMIT 1"), {usuario});
}

}  // namespace velmora
