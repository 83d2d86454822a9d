// Hostile texts in the export without windows, `velmora report ...`: each word of its command
// line and the password it reads.
#include "HostileFixture.h"

using namespace velmora;
using namespace velmora::test;

TEST_F(EntradaHostil, CommandLineExportRefusesOrFindsNothingAndChangesNoTable) {
  const QString sinRegistros = QStringLiteral("No se encontro Ningun registro");
  std::vector<Lugar> lugares;

  // The export without windows: each word of its command line and the password it reads. A
  // bad word is refused with its reason (2), a user or password that is no one's with the
  // login's message (1); a window name that is no one's finds nothing; a file is written at
  // exactly the path given, or the export says it could not be.
  const QString csv = dir.filePath(QStringLiteral("boletos.csv"));
  // The ticket search of SUP's group narrowed to a window without tickets, one option set.
  auto boletos = [&](const QString& opcion, const QString& valor) {
    QList<QPair<QString, QString>> o{{QStringLiteral("usuario"), QStringLiteral("SUP")},
                                     {QStringLiteral("juego"), QStringLiteral("TABLA DINAMICAS")},
                                     {QStringLiteral("taquilla"), kInocuo},
                                     {QStringLiteral("csv"), csv}};
    bool puesta = false;
    for (auto& [n, v] : o)
      if (n == opcion) v = valor, puesta = true;
    if (!puesta) o << qMakePair(opcion, valor);
    QStringList a{QStringLiteral("boletos")};
    for (const auto& [n, v] : o) a << QStringLiteral("--") + n << v;
    return a;
  };
  auto refusada = [&](const Exportado& r, int codigo) {
    EXPECT_EQ(r.codigo, codigo) << r.errores.toStdString();
    EXPECT_FALSE(r.errores.isEmpty());
    EXPECT_TRUE(r.salida.isEmpty()) << r.salida.toStdString();
    EXPECT_FALSE(QFileInfo::exists(csv));
  };
  // A word of the command line cannot hold a NUL: the system ends it there, so a text with one
  // never reaches the export that way. The password line can.
  auto exportar = [&](const std::string& nombre, std::function<void(const QString&)> probar,
                      bool porLineaDeOrdenes = true) {
    lugares.push_back({"velmora report " + nombre,
                       [&] {
                         Cerrar();
                         const Exportado r =
                             Exportar(boletos(QStringLiteral("taquilla"), QStringLiteral("T1")), QStringLiteral("1"));
                         ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
                         ASSERT_GT(QFile(csv).size(), 200);
                       },
                       [&, probar, porLineaDeOrdenes](const QString& s) {
                         if (porLineaDeOrdenes && s.contains(QChar(0))) return;
                         QFile::remove(csv);
                         probar(s);
                       }});
  };
  exportar("TIPO", [&](const QString& s) {
    QStringList a = boletos(QStringLiteral("taquilla"), kInocuo);
    a[0] = s;
    refusada(Exportar(a, QStringLiteral("1")), 2);
  });
  exportar("--<opción>", [&](const QString& s) { refusada(Exportar(boletos(s, kInocuo), QStringLiteral("1")), 2); });
  exportar("--usuario", [&](const QString& s) {
    const Exportado r = Exportar(boletos(QStringLiteral("usuario"), s), QStringLiteral("1"));
    refusada(r, 1);
    EXPECT_EQ(r.errores, kUsuarioNoValido + u'\n');
  });
  exportar(
      "clave",
      [&](const QString& s) {
        const Exportado r = Exportar(boletos(QStringLiteral("taquilla"), kInocuo), s);
        refusada(r, 1);
        EXPECT_EQ(r.errores, kClaveNoValida + u'\n');
      },
      false);
  exportar("--juego", [&](const QString& s) {
    const Exportado r = Exportar(boletos(QStringLiteral("juego"), s), QStringLiteral("1"));
    refusada(r, 2);
    EXPECT_TRUE(r.errores.startsWith(QStringLiteral("El juego \"") + s + QStringLiteral("\" no existe")))
        << r.errores.toStdString();
  });
  exportar("--taquilla", [&](const QString& s) {
    const Exportado r = Exportar(boletos(QStringLiteral("taquilla"), s), QStringLiteral("1"));
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, sinRegistros + u'\n');
    EXPECT_TRUE(QFileInfo::exists(csv));
  });
  for (const char* opcion : {"tipo", "carrera-desde", "carrera-hasta", "caballo", "fecha", "moneda"})
    exportar("--" + std::string(opcion), [&, opcion](const QString& s) {
      refusada(Exportar(boletos(QString::fromLatin1(opcion), s), QStringLiteral("1")), 2);
    });
  exportar("cuadre --carrera", [&](const QString& s) {
    refusada(Exportar({QStringLiteral("cuadre"), QStringLiteral("--usuario"), QStringLiteral("T1"),
                       QStringLiteral("--juego"), QStringLiteral("TABLA DINAMICAS"), QStringLiteral("--carrera"), s,
                       QStringLiteral("--csv"), csv},
                      QStringLiteral("1")),
             2);
  });
  for (const char* opcion : {"csv", "pdf", "xlsx"})
    exportar("--" + std::string(opcion) + " ARCHIVO", [&, opcion](const QString& s) {
      const QString ruta = dir.filePath(QStringLiteral("salida/")) + s;
      QDir(dir.path()).mkpath(QStringLiteral("salida"));
      QStringList a = boletos(QString::fromLatin1(opcion), ruta);
      if (QLatin1String(opcion) != QLatin1String("csv")) a.remove(a.indexOf(QStringLiteral("--csv")), 2);
      const Exportado r = Exportar(a, QStringLiteral("1"));
      if (r.codigo == 0) {
        EXPECT_EQ(r.salida, sinRegistros + u'\n');
        EXPECT_TRUE(QFileInfo(ruta).isFile()) << r.errores.toStdString();
      } else {
        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(r.errores.startsWith(QStringLiteral("No se pudo escribir "))) << r.errores.toStdString();
      }
      // Nothing but the file asked for.
      const QStringList hechos = QDir(dir.filePath(QStringLiteral("salida"))).entryList(QDir::Files | QDir::Hidden);
      EXPECT_LE(hechos.size(), r.codigo == 0 ? 1 : 0) << hechos.join(u'|').toStdString();
      QDir(dir.filePath(QStringLiteral("salida"))).removeRecursively();
    });

  Recorrer(lugares);
}
