/*
 * Builds the sales summary window. The date pickers, the game box and the currency choice form a
 * request. Procesar reloads the configuration, summarises sales from the central database for the
 * session's group, stores the prepared rows in the local report table and shows them. Imprimir
 * opens the shared viewer over that table with the currency label taken at the last successful
 * run.
 */
#include "reports/Form_RPT_Ventas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include "core/LocalDb.h"
#include "core/Sql.h"
#include "reports/ReportInputs.h"
#include "reports/ReportTemplate.h"
#include "reports/SalesSummary.h"
#include "session/AppState.h"

namespace velmora {

Form_RPT_Ventas::Form_RPT_Ventas(AppState& estado, QWidget* parent)
    : VentanaReporte(estado,
                     {QStringLiteral("Form_RPT_Ventas"), QStringLiteral("Resumen Venta "),
                      QStringLiteral("Bton_Procesar"), QStringLiteral("Procesar ")},
                     parent) {
  DTPicker1_ = Fecha(QStringLiteral("DTPicker1"), QStringLiteral("DESDE"));
  DTPicker2_ = Fecha(QStringLiteral("DTPicker2"), QStringLiteral("HASTA"));
  Cargar();
}

void Form_RPT_Ventas::Procesar() {
  const auto turno = guardia_.Entrar();
  // The request is read from the controls once, before any database work, so every later step uses
  // the same criteria.
  const PedidoResumen p{DTPicker1_->date(), DTPicker2_->date(), Combo_SelJuego_->currentText(), Moneda()};
  ResultadoResumen r;
  try {
    // The configuration is reloaded on each run, so the summary gets the current configured date.
    estado_.configuracion = estado_.central.CargarConfiguracion();
    r = ResumirVentas(estado_.central.Db(), p, juegos_, estado_.sesion.grupo, estado_.configuracion.fecha);
    GuardarFilas(FilasRptDiario(r, p, estado_.sesion.ch));
    // The label is taken only after the rows are stored. A failure keeps the earlier label
    // together with the earlier rows, so Imprimir never pairs new rows with an old currency.
    monedaReporte_ = EtiquetaMoneda();
  } catch (const ErrorBD&) {
    // rpt_diario still holds the previous report whole; this run printed nothing into it.
    estado_.central.Reabrir();
    boton_Impresion_->hide();
    return estado_.prompter.Aviso(MensajeIntenteNuevamente());
  }
  QList<QStringList> filas;
  for (const FilaResumen& f : r.filas)
    filas << QStringList{DiaReporte(f.fecha), f.ch,         Dinero(f.venta),
                         Dinero(f.premios),   Dinero(f.porPagar), Dinero(f.saldo)};
  MostrarFilas({QStringLiteral("FECHA"), QStringLiteral("CENTRO HIPICO"), QStringLiteral("VENTA"),
                QStringLiteral("PREMIOS"), QStringLiteral("POR PAGAR"), QStringLiteral("SALDO")},
               filas, 2);
  // The print button stays visible only when the summary produced rows.
  boton_Impresion_->setVisible(!r.filas.isEmpty());
  if (r.filas.isEmpty()) estado_.prompter.Aviso(MensajeSinRegistros());
}

void Form_RPT_Ventas::Imprimir() {
  const auto turno = guardia_.Entrar();
  MostrarPropio(kReporteDiario, QStringLiteral("rpt_diario"), monedaReporte_);
}

}  // namespace velmora
