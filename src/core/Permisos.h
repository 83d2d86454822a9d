#pragma once
// The central database account of a ticket window: exactly the privileges the terminal's own
// statements need, and the triggers that refuse, for such an account, what the terminal never
// does to a ticket even where a column must stay writable.
//
// Whoever changes a statement of the terminal that writes the central database changes the
// list in Permisos.cpp with it (the grant test runs the counter's work under the account).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

// The terminal's table that lists the accounts made by `velmora db grant`: the triggers
// restrict only a session logged in under one of their names.
inline const QString kTablaCuentas = QStringLiteral("velmora_cuenta");

struct PermisoTabla {
  QString tabla;
  QString privilegio;   // SELECT, INSERT or UPDATE
  QStringList columnas; // empty: the whole table
};

// What the terminal's account gets, table by table.
const QList<PermisoTabla>& PermisosTerminal();

// The statements that make the terminal's account's guard tables and triggers (step 2 of the
// schema).
QString SqlTablaCuentas();
// The BEFORE UPDATE trigger of `tabla` (ma_principal or ventas) and its name.
QString NombreDisparadorBoletos(const QString& tabla);
QString SqlDisparadorBoletos(const QString& tabla);

// Gives the account `usuario`@`host` exactly PermisosTerminal() on the database of `db`, and
// lists it for the triggers. The account is made first when it does not exist, with the
// password that `claveNueva` gives. Every line of what it does goes to `avance`. Refuses
// (throws ErrorBD, nothing granted) when the schema is not current or the account is the one
// running it. Throws ErrorBD.
void ConcederTerminal(const QSqlDatabase& db, const QString& usuario, const QString& host,
                      const std::function<QString()>& claveNueva,
                      const std::function<void(const QString&)>& avance = {});

}  // namespace velmora
