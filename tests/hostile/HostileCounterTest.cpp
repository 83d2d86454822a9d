// Hostile texts in the ticket window: the sale boxes however the text arrives, plays built from
// any text, and the ticket checks of the payment frame.
#include "HostileFixture.h"

using namespace velmora;
using namespace velmora::test;

TEST_F(EntradaHostil, TicketWindowBoxesRefuseOrFindNothingAndChangeNoTable) {
  const QStringList tablasMonto{QStringLiteral("DEBE INGRESAR UN Nº DE TABLAS"),
                                QStringLiteral("EL Nº DE TABLAS ES MAYOR AL PERMITIDO, DISPONIBLE: "),
                                QStringLiteral("EL Nº DE TABLAS ES MAYOR AL PERMITIDO, PERMITIDO: ")};
  const QStringList puestosMonto{QStringLiteral("DEBE INGRESAR UN MONTO"),
                                 QStringLiteral("EL MONTO ES MENOR AL PERMITIDO EN BS"),
                                 QStringLiteral("EL MONTO ES MAYOR AL CUPO POR JUGADOR"),
                                 QStringLiteral("EL MONTO ES MAYOR AL PERMITIDO, DISPONIBLE: ")};
  const QStringList carrera{QStringLiteral("EL NUMERO DE CARRERA NO ESTA PERMITIDO PARA LA VENTA")};
  const QStringList caballo{QStringLiteral("EL NUMERO DEL CABALLO NO EXISTE PARA ESTA CARRERA"),
                            QStringLiteral("EL NUMERO DE CABALLO NO ES VALIDO")};

  std::vector<Lugar> lugares;

  // The ways a text reaches a box that filters keys: typed key by key, pasted, committed by
  // an input method.
  const std::pair<const char*, std::function<void(QLineEdit*, const QString&)>> vias[] = {
      {"tecleado",
       [](QLineEdit* caja, const QString& s) {
         caja->clear();
         Teclear(caja, s);
       }},
      {"pegado", Pegar},
      {"compuesto", Componer},
  };

  // The sale boxes take digits only, however the text arrives.
  for (const char* nombre : {"Text_Monto", "Text_datos_V1_0", "Text_datos_V1_1"})
    for (const auto& [via, poner] : vias)
      lugares.push_back({std::string(nombre) + " " + via, [&] { Venta(kTablaDinamica); },
                         [&, nombre, poner](const QString& s) {
                           auto* caja = V<QLineEdit>(nombre);
                           poner(caja, s);
                           EXPECT_EQ(caja->text(), Cifras(caja->text()));
                           EXPECT_TRUE(Cifras(s).startsWith(caja->text())) << caja->text().toStdString();
                           EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
                         }});

  // A play built from any text is refused with the sale's own message. First a sound play
  // reaches the question, so that each refusal below is the text's doing.
  for (const int juego : {kTablaDinamica, kLosPuestos}) {
    const bool puestos = juego == kLosPuestos;
    const QString monto = puestos ? QStringLiteral("100") : QStringLiteral("1");
    const std::string g = puestos ? " (Los Puestos)" : " (Tabla Dinamica)";
    auto preparar = [&, juego, monto] {
      Venta(juego);
      prompter.Limpiar();
      Jugar(monto, QStringLiteral("2"), QStringLiteral("1"));
      ASSERT_EQ(prompter.cajas.size(), 1);
      ASSERT_EQ(prompter.cajas[0].botones, Botones::SiNo) << prompter.cajas[0].texto.toStdString();
    };
    lugares.push_back({"Text_Monto a la venta" + g, preparar, [&, puestos](const QString& s) {
                         Jugar(s, QStringLiteral("2"), QStringLiteral("1"));
                         Rechazada(puestos ? puestosMonto : tablasMonto);
                       }});
    lugares.push_back({"Text_datos_V1_0 a la venta" + g, preparar, [&, monto](const QString& s) {
                         Jugar(monto, s, QStringLiteral("1"));
                         Rechazada(carrera);
                       }});
    lugares.push_back({"Text_datos_V1_1 a la venta" + g, preparar, [&, monto](const QString& s) {
                         Jugar(monto, QStringLiteral("2"), s);
                         Rechazada(caballo);
                       }});
  }

  // The ticket checks: whatever reaches the box, its check finds no ticket. First a real
  // code is found, so that "not found" below is the text's doing.
  for (const int juego : {kTablaDinamica, kLosPuestos}) {
    const bool puestos = juego == kLosPuestos;
    const char* nombre = puestos ? "Text_cobro2" : "Text_boletoCobro";
    const QString desconocido =
        puestos ? QStringLiteral("BOLETO NO GANADOR") : QStringLiteral("VERIFIQUE EL NUMERO DEL BOLETO");
    auto preparar = [&, juego, nombre, puestos] {
      Cobro(juego);
      auto* caja = V<QLineEdit>(nombre);
      caja->setText(puestos ? QStringLiteral("B-M-11") : QStringLiteral("B-M-2"));
      QTest::keyClick(caja, Qt::Key_Return);
      EXPECT_EQ(V<QLabel>("Label_MCB")->text(),
                puestos ? QStringLiteral("BOLETO EMPATE") : QStringLiteral("CABALLO GANADOR"));
      EXPECT_TRUE(V(puestos ? "Boton_Cobrar_Boleto3" : "Boton_Cobrar_Boleto2")->isVisible());
    };
    const std::string n(nombre);
    for (const auto& [via, poner] : vias)
      lugares.push_back({n + " " + via, preparar, [&, nombre, desconocido, poner](const QString& s) {
                           auto* caja = V<QLineEdit>(nombre);
                           poner(caja, s);
                           EXPECT_TRUE(SoloDe(caja->text(), kEnCajaCodigo)) << caja->text().toStdString();
                           QTest::keyClick(caja, Qt::Key_Return);
                           Dictamen(desconocido);
                         }});
    lugares.push_back({n + " a la verificacion", preparar, [&, nombre, desconocido](const QString& s) {
                         auto* caja = V<QLineEdit>(nombre);
                         caja->setText(s);
                         QTest::keyClick(caja, Qt::Key_Return);
                         Dictamen(desconocido);
                       }});
  }

  Recorrer(lugares);
}
