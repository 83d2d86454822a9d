#include <QApplication>
#include <QTextStream>

#include "core/Codes.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (QByteArray(argv[i]) == "--version") {
      QTextStream(stdout) << velmora::kVersionTexto << Qt::endl;
      return 0;
    }
  }
  QApplication app(argc, argv);
  return 0;
}
