// Hostile texts in the management console (ticket search, cash balance, race monitor) and in
// the game box of the report windows.
#include "HostileFixture.h"

using namespace velmora;
using namespace velmora::test;

TEST_F(EntradaHostil, ConsoleAndReportBoxesMatchNothingAndChangeNoTable) {
  std::vector<Lugar> lugares;

  // The ticket search: each criterion box, the others at their "all" value. A search with no
  // criterion finds tickets first; what it left in rpt_jugadas the harmless text replaces.
  for (const char* nombre : {"Combo7", "Combo4", "Combo1", "Combo3", "Combo2", "Combo5"}) {
    const QString caja = QString::fromLatin1(nombre);
    lugares.push_back({"busqueda " + std::string(nombre),
                       [&] {
                         Consola();
                         SinCriterios();
                         Clic(QStringLiteral("bton_buscar"));
                         ASSERT_GT(FilasBusqueda(), 0) << prompter.Textos().join(u'|').toStdString();
                       },
                       [&, caja](const QString& s) {
                         SinCriterios();
                         // A last race counts only after a first one.
                         if (caja == QStringLiteral("Combo3")) Poner(QStringLiteral("Combo1"), QStringLiteral("01"));
                         Poner(caja, s);
                         Clic(QStringLiteral("bton_buscar"));
                         UnaCaja(QStringLiteral("No se encontro Ningun registro"));
                         EXPECT_EQ(FilasBusqueda(), 0);
                       }});
  }

  // The cash balance: only the closing rows, no window matched.
  for (const char* nombre : {"Combo6", "Combo_Carreras2", "Combo_Carreras3"}) {
    const QString caja = QString::fromLatin1(nombre);
    lugares.push_back({"cuadre " + std::string(nombre),
                       [&] {
                         Consola();
                         Cuadre(QString(), QString());
                         ASSERT_GT(FilasCuadre(), 3);
                       },
                       [&, caja](const QString& s) {
                         Cuadre(caja, s);
                         EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
                         EXPECT_EQ(FilasCuadre(), 3);
                       }});
  }

  // The race monitor: the window and game boxes match no sale; a race pasted into its box
  // names no race.
  auto monitorConVentas = [&] {
    Consola();
    Monitor(QStringLiteral("TABLA DINAMICAS"), QStringLiteral("TODOS"));
    ASSERT_FALSE(Texto(QStringLiteral("Text_MontoBsf_0")).isEmpty());
  };
  lugares.push_back({"monitor Combo_Taquilla", monitorConVentas, [&](const QString& s) {
                       Monitor(QStringLiteral("TABLA DINAMICAS"), s);
                       MonitorSinVentas();
                     }});
  lugares.push_back({"monitor Combo_SelJuego", monitorConVentas, [&](const QString& s) {
                       Monitor(s, QStringLiteral("TODOS"));
                       MonitorSinVentas();
                     }});
  lugares.push_back({"monitor Combo_Carreras", monitorConVentas, [&](const QString& s) {
                       Pegar(W<QComboBox>(QStringLiteral("Combo_Carreras"))->lineEdit(), s);
                       EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
                       EXPECT_EQ(Columna(QStringLiteral("Text_Caballo_"), 5), QStringList(5, QString()));
                     }});

  // The report windows' game box: no game by that name, no rows, the report table as a
  // harmless name leaves it. Every game finds rows first.
  const QString sinRegistros = QStringLiteral("No se encontro Ningun registro");
  auto ventanaReporte = [&](const std::string& nombre, std::function<void()> abrir) {
    lugares.push_back({nombre + " Combo_SelJuego",
                       [&, abrir] {
                         abrir();
                         Procesar(QStringLiteral("TODOS"));
                         EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
                         ASSERT_GT(R<QTableWidget>("Tabla_Resultados")->rowCount(), 0);
                       },
                       [&](const QString& s) {
                         Procesar(s);
                         UnaCaja(sinRegistros);
                         EXPECT_EQ(R<QTableWidget>("Tabla_Resultados")->rowCount(), 0);
                         EXPECT_FALSE(R("boton_Impresion")->isVisible());
                       }});
  };
  ventanaReporte("Form_RPT_Ventas", [&] { Reporte<Form_RPT_Ventas>(); });
  ventanaReporte("Form_RPT_CuadreTaqTF", [&] { Reporte<Form_RPT_CuadreTaqTF>(); });
  ventanaReporte("Form_RPT_ResultadosCarreras", [&] { Reporte<Form_RPT_ResultadosCarreras>(); });

  Recorrer(lugares);
}
