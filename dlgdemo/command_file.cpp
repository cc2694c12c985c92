#include "command_file.h"

#include <QIODevice>

namespace dlgdemo {

void SendCommandFile(QIODevice &file, CommandLayer &layer) {
    while (!file.atEnd()) {
        QByteArray line = file.readLine();  // any length
        if (line.isEmpty())                 // nothing read: the file cannot be read further
            break;
        if (line.endsWith('\n')) line.chop(line.endsWith("\r\n") ? 2 : 1);
        layer.SendCommandLine(line.toStdString());
    }
}

}  // namespace dlgdemo
