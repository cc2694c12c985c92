// Every text the program shows in a message box, in one place.
#pragma once

#include <QString>

namespace formdemo {

inline QString ProgramTitle() { return QStringLiteral("velmo_formdemo"); }

inline QString OpenDeviceFirst() { return QStringLiteral("请先打开设备"); }
inline QString HomeFirst() { return QStringLiteral("请先搜寻零点"); }

// The connect path appends a line break to each of its four messages.
inline QString BadDeviceName() { return QStringLiteral("设备名错误\r\n"); }
inline QString DeviceNotFound() { return QStringLiteral("找不到此设备,请确定此设备是否连接!请重新搜索后再重试!\r\n"); }
inline QString WrongDeviceName() { return QStringLiteral("错误的设备名!请重新搜索后再重试!\r\n"); }
inline QString ConnectFailed() { return QStringLiteral("连接设备失败!\r\n"); }

inline QString RatiosSet() { return QStringLiteral("设置成功"); }
inline QString RatiosNotSet() { return QStringLiteral("设置失败"); }
inline QString NotExportedQuestion() { return QStringLiteral("坐标还没导出.是否返回?"); }
inline QString QuestionTitle() { return QStringLiteral("提示"); }

// Refusals of values the controller's words cannot hold.
inline QString NumberOutOfRange(const QString &what) {
    return QStringLiteral("%1超出范围:请输入 -2147483648 到 2147483647 之间的数。未发送任何指令。").arg(what);
}
inline QString RatioOutOfRange(const QString &axisRatio) {
    return QStringLiteral("%1超出范围:请输入 -1 到 1 之间的数。未发送任何指令。").arg(axisRatio);
}

inline QString CommandFileUnreadable(const QString &path) {
    return QStringLiteral("无法打开或读取配置文件:\r\n%1\r\n未发送任何指令。").arg(path);
}

inline QString LibraryMissing(const QString &file) {
    return QStringLiteral("找不到程序库 velmodll(%1):程序目录和系统搜索路径中都没有。程序将退出。").arg(file);
}
// The library file is there, but the loader could not load it (a library it
// needs is missing, or the file is no library for this system).
inline QString LibraryNotLoaded(const QString &file, const QString &reason) {
    return QStringLiteral("程序库 %1 无法加载:%2。程序将退出。").arg(file, reason);
}
inline QString LibraryDependencyMissing(const QString &file, const QString &dependency) {
    return QStringLiteral("程序库 %1 无法加载:找不到它需要的程序库 %2。程序将退出。").arg(file, dependency);
}
inline QString LibraryFunctionMissing(const QString &file, const QString &function) {
    return QStringLiteral("程序库 %1 中找不到函数 %2。程序将退出。").arg(file, function);
}

}  // namespace formdemo
