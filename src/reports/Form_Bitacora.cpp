/*
 * Builds the deleted-tickets window. The two date pickers bound the range. Procesar reads the void
 * log from the central database for the session's group, saves the prepared rows into the local
 * report table and then shows them in the grid. Imprimir hands that table to the shared viewer.
 * The currency names are read once and kept in monedas_ for later runs.
 */
#include "reports/Form_Bitacora.h"

#include <QDateEdit>
#include <QPushButton>

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/LocalDb.h"
#include "core/Sql.h"
#include "core/Tablas.h"
#include "reports/ReportInputs.h"
#include "reports/ReportTemplate.h"
#include "reports/VoidedTickets.h"
#include "session/AppState.h"

namespace velmora {

Form_Bitacora::Form_Bitacora(AppState& estado, QWidget* parent)
    : VentanaReporte(estado,
                     {QStringLiteral("Form_Bitacora"), QStringLiteral("BOLETOS ELIMINADOS "),
                      QStringLiteral("boton_procesar"), QStringLiteral("Procesar"), false},
                     parent) {
  DTPicker1_ = Fecha(QStringLiteral("DTPicker1"), QStringLiteral("DESDE"));
  DTPicker2_ = Fecha(QStringLiteral("DTPicker2"), QStringLiteral("HASTA"));
  Cargar();
}

void Form_Bitacora::Procesar() {
  // The returned object is kept in a local, so it lasts until the method returns.
  const auto turno = guardia_.Entrar();
  const QDate desde = DTPicker1_->date(), hasta = DTPicker2_->date();
  QList<EntradaBitacora> entradas;
  try {
    // The names are fetched only while the cached list is empty, so they are read on the first run
    // and reused after that. An empty result is fetched again on the next run.
    if (monedas_.isEmpty()) monedas_ = LeerMonedas(estado_.central.Db());
    entradas = LeerBitacora(estado_.central.Db(), desde, hasta, estado_.sesion.grupo);
    // The rows are saved only after the log has been read, so a failed read leaves the stored
    // table untouched.
    GuardarFilas(FilasRptBitacora(entradas, desde, hasta, monedas_));
  } catch (const ErrorBD&) {
    // rpt_bitacora still holds the previous report whole, which the print button still prints.
    estado_.central.Conectar();
    return estado_.prompter.Aviso({QStringLiteral("INTENTE NUEVAMENTE "), QStringLiteral("SISTEMA"), Icono::Error});
  }
  QList<QStringList> filas;
  for (const EntradaBitacora& e : entradas) {
    // The log holds tickets of both currencies: each amount in its own.
    const QString etiqueta = monedas_.value(e.moneda - 1);
    filas << QStringList{DiaReporte(e.fecha),
                         e.hora,
                         e.nuBoleto,
                         e.taquilla,
                         e.usuario,
                         e.motivo,
                         e.estatus == kAnulado ? QStringLiteral("ANULADO") : QString::number(e.estatus),
                         QString::number(e.carrera),
                         QString::number(e.caballo),
                         FormatoMoneda(e.monto, etiqueta)};
  }
  MostrarFilas({QStringLiteral("FECHA"), QStringLiteral("HORA"), QStringLiteral("TICKET"), QStringLiteral("TAQUILLA"),
                QStringLiteral("ANULADO POR"), QStringLiteral("MOTIVO"), QStringLiteral("ESTADO"),
                QStringLiteral("CAR."), QStringLiteral("CAB."), QStringLiteral("MONTO")},
               filas, 7);
  // The print button is shown only when this run found entries.
  boton_Impresion_->setVisible(!entradas.isEmpty());
  if (entradas.isEmpty()) estado_.prompter.Aviso(MensajeSinRegistros());
}

void Form_Bitacora::Imprimir() {
  const auto turno = guardia_.Entrar();
  // No report-wide currency is passed, since every row already carries its amount in its own
  // currency.
  MostrarPropio(kReporteBitacoraTickets, QStringLiteral("rpt_bitacora"), QString());
}

}  // namespace velmora
