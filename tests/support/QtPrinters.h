/*
 * Overloads that GoogleTest's printer picks up: strings quoted, byte arrays also as spaced hex,
 * variants via their string form.
 */
#pragma once
// Readable Qt values in test failure messages.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << "\" hex " << b.toHex(' ').toStdString(); }
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << v.toString().toStdString(); }
