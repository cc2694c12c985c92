#include "command_file.h"

#include <QIODevice>

void SendCommandFile(QIODevice &file, CommandLayer &layer)
{
    while (!file.atEnd()) {
        QByteArray line = file.readLine();   // any length
        if (line.endsWith('\n'))
            line.chop(line.endsWith("\r\n") ? 2 : 1);
        layer.SendCommandLine(line.toStdString());
    }
}
