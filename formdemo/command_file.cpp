/*
 * Reads a file whole and cuts its bytes into lines before decoding each from the local 8-bit
 * encoding.
 */
#include "command_file.h"

#include <QFile>

namespace formdemo {

QStringList CommandFileLines(const QByteArray &bytes) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines << QString::fromLocal8Bit(bytes.mid(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // "a\r\n" gives one line, with no blank one after it; "a\n\nb" gives three.
    if (start < bytes.size()) lines << QString::fromLocal8Bit(bytes.mid(start));
    return lines;
}

std::optional<QStringList> ReadCommandFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even after an error, so failure shows only here.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return CommandFileLines(bytes);
}

}  // namespace formdemo
