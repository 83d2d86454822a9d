#pragma once
// The one way the terminal talks to the clerk in a modal box: messages, Yes/No questions
// and input boxes. QMessageBox in the program, a scripted fake in tests.
#include <QString>
#include <optional>

namespace velmora {

enum class Icono { Ninguno, Error, Pregunta, Informacion, Advertencia };
enum class Botones { Aceptar, AceptarCancelar, SiNo };
enum class Respuesta { Aceptar, Cancelar, Si, No };

// A message exactly as the clerk sees it.
struct Mensaje {
  QString texto;
  QString titulo;
  Icono icono = Icono::Error;
  bool operator==(const Mensaje&) const = default;
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual Respuesta Mostrar(const QString& texto, const QString& titulo, Icono icono,
                            Botones botones) = 0;
  // Input box; nullopt when cancelled.
  virtual std::optional<QString> Pedir(const QString& texto, const QString& titulo) = 0;

  void Aviso(const Mensaje& m) { Mostrar(m.texto, m.titulo, m.icono, Botones::Aceptar); }
  bool PreguntarSi(const QString& texto, const QString& titulo) {
    return Mostrar(texto, titulo, Icono::Pregunta, Botones::SiNo) == Respuesta::Si;
  }
};

}  // namespace velmora
