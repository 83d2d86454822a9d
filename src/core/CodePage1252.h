#pragma once
// Windows code page 1252: the 8-bit codes that stored passwords, ticket keys, the key
// filters and the raw ticket printer all work on. One table serves all of them.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace velmora {

// Unicode character of an 8-bit code. The five codes Windows leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same number, as Windows does.
QChar CaracterCp1252(unsigned char codigo);

// 8-bit code of a character, or -1 when the code page has no such character.
int CodigoCp1252(QChar c);

// Text to 8-bit codes; a character outside the code page becomes '?' (63).
QByteArray ACp1252(const QString& texto);

// 8-bit codes to text; every code has a character, so nothing is lost.
QString DesdeCp1252(const QByteArray& bytes);

// True when every character of the text has a code in the page.
bool EsCp1252(const QString& texto);

}  // namespace velmora
