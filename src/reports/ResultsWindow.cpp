#include "reports/ResultsWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include "core/LocalDb.h"
#include "core/Sql.h"
#include "reports/ReportInputs.h"
#include "reports/ReportTemplate.h"
#include "session/AppState.h"

namespace velmora {
namespace {

VentanaReporte::Forma FormaDe(Desglose d) {
  const bool taq = d == Desglose::PorTaquilla;
  VentanaReporte::Forma f;
  f.nombre = taq ? QStringLiteral("Form_RPT_CuadreTaqTF") : QStringLiteral("Form_RPT_ResultadosCarreras");
  f.titulo = taq ? QStringLiteral("CUADRE POR TAQUILLA ") : QStringLiteral("REPORTE RESULTADOS POR CARRERA ");
  f.nombreProcesar = QStringLiteral("boton_procesar");
  f.textoProcesar = QStringLiteral("Procesar");
  f.rotuloJuego = taq ? QStringLiteral("JUEGO") : QStringLiteral("Juego");
  return f;
}

}  // namespace

VentanaResultados::VentanaResultados(AppState& estado, Desglose desglose, QWidget* parent)
    : VentanaReporte(estado, FormaDe(desglose), parent), desglose_(desglose) {
  DTPicker1_ = Fecha(QStringLiteral("DTPicker1"),
                     desglose == Desglose::PorTaquilla ? QStringLiteral("FECHA") : QStringLiteral("Fecha"));
  Cargar();
}

void VentanaResultados::JuegoEnfocado() {
  if (desglose_ != Desglose::PorCarrera) return;
  try {
    CaptionMonedas();
  } catch (const ErrorBD&) {
    // The labels keep their captions; the run reports a server that does not answer.
  }
}

void VentanaResultados::Procesar() {
  const auto turno = guardia_.Entrar();
  const PedidoResultados p{desglose_, DTPicker1_->date(), Combo_SelJuego_->currentText(), Moneda()};
  ResultadoResultados r;
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
    r = BuscarResultados(estado_.central.Db(), p, juegos_, estado_.sesion.grupo, estado_.configuracion.fecha);
    // A refused day reads and writes nothing: the table keeps the report the print button prints.
    if (r.rechazo) return estado_.prompter.Aviso(*r.rechazo);
    GuardarFilas(FilasResultados(r, p, estado_.sesion.ch));
    monedaReporte_ = EtiquetaMoneda();
  } catch (const ErrorBD&) {
    return Fallo();
  }
  const bool porTaquilla = desglose_ == Desglose::PorTaquilla;
  QList<QStringList> filas;
  for (const FilaResultados& f : r.filas)
    filas << QStringList{porTaquilla ? f.taquilla : QString::number(f.carrera), Dinero(f.jugado), Dinero(f.cobrado),
                         Dinero(f.porPagar), Dinero(f.Total())};
  MostrarFilas({porTaquilla ? QStringLiteral("TAQUILLA") : QStringLiteral("CARRERA"), QStringLiteral("JUGADO"),
                QStringLiteral("COBRADO"), QStringLiteral("POR PAGAR"), QStringLiteral("TOTAL")},
               filas, 1);
  boton_Impresion_->setVisible(!r.filas.isEmpty());
  if (r.filas.isEmpty()) estado_.prompter.Aviso(MensajeSinRegistros());
}

void VentanaResultados::Fallo() {
  // Either way the report table still holds the previous report whole.
  if (desglose_ == Desglose::PorTaquilla) {
    estado_.central.Reabrir();
    boton_Impresion_->hide();
    return estado_.prompter.Aviso(MensajeIntenteNuevamente());
  }
  // The per-race window reconnects (saying so when the server cannot be reached) and keeps its
  // print button; it also says the run failed, so that the previous report is not taken for it.
  estado_.central.Conectar();
  estado_.prompter.Aviso(MensajeIntenteNuevamente());
}

void VentanaResultados::Imprimir() {
  const auto turno = guardia_.Entrar();
  if (desglose_ == Desglose::PorTaquilla)
    MostrarPropio(kReporteResultadosTaq, QStringLiteral("rpt_resultadostaqs"), monedaReporte_);
  else
    MostrarPropio(kReporteResultadosCarreras, QStringLiteral("rpt_resultadoscarreras"), monedaReporte_);
}

}  // namespace velmora
