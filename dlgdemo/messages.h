// messages.h - every text the program shows in a message box.
#pragma once

namespace dlgdemo {

inline constexpr const char *kNotConnected = "设备没有连接!";
inline constexpr const char *kNoDeviceFound = "没有找到设备!";
inline constexpr const char *kCannotOpenDevice = "无法打开设备!";
inline constexpr const char *kRunFailed = "运行失败!";
inline constexpr const char *kSearchOriginFirst = "请先搜寻零点";
inline constexpr const char *kCannotOpenFile = "无法打开指定的文件!";
inline constexpr const char *kRatioSet = "设置成功!";
// A jog ratio outside -1 to 1 cannot be written; %1 is the axis label.
inline constexpr const char *kRatioOutOfRange = "%1比率必须在-1到1之间!";

}  // namespace dlgdemo
