#pragma once
// A Prompter that records every box shown and answers from scripts.
#include <QList>
#include <QQueue>
#include <functional>

#include "QtPrinters.h"
#include "core/Prompter.h"

namespace velmora::test {

struct Caja {
  QString texto, titulo;
  Icono icono;
  Botones botones;
};

class ScriptedPrompter : public Prompter {
 public:
  Respuesta Mostrar(const QString& texto, const QString& titulo, Icono icono, Botones botones) override {
    cajas << Caja{texto, titulo, icono, botones};
    if (alMostrar) alMostrar(cajas.back());
    if (botones == Botones::SiNo) return respuestas.isEmpty() ? respuestaPorDefecto : respuestas.dequeue();
    if (botones == Botones::AceptarCancelar && !respuestas.isEmpty()) return respuestas.dequeue();
    return Respuesta::Aceptar;
  }
  std::optional<QString> Pedir(const QString& texto, const QString& titulo) override {
    cajas << Caja{texto, titulo, Icono::Ninguno, Botones::AceptarCancelar};
    if (entradas.isEmpty()) return std::nullopt;
    return entradas.dequeue();
  }

  // Texts of the boxes shown, in order.
  QStringList Textos() const {
    QStringList t;
    for (const Caja& c : cajas) t << c.texto;
    return t;
  }
  void Limpiar() { cajas.clear(); }

  QList<Caja> cajas;
  QQueue<Respuesta> respuestas;           // answers to Yes/No questions, in order
  Respuesta respuestaPorDefecto = Respuesta::No;
  QQueue<std::optional<QString>> entradas;  // answers to input boxes; nullopt = Cancel
  std::function<void(const Caja&)> alMostrar;  // runs while a box is "open"
};

}  // namespace velmora::test
