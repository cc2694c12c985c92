#include "library_binding.h"

#include "messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace formdemo {
namespace {

#if defined(_WIN32)
constexpr auto kLibraryFile = "velmodll.dll";
// The library's own dependency, which the program keeps beside it.
constexpr auto kDriverFile = "velmo_d2xx.dll";
#else
// The run-time name (SONAME): the -dev package alone has libvelmodll.so.
constexpr auto kLibraryFile = "libvelmodll.so.1";
#endif

// Why `location`, an existing file, did not load. The Windows loader says
// only "module not found" (error 126) when a DLL the library imports is
// missing, without naming it: the driver DLL is looked for the way the
// loader looks for it, beside the library and then by name. Elsewhere the
// loader's reason names the missing file itself.
QString LoadFailure(const QString &location, const QLibrary &library) {
#if defined(_WIN32)
    const QString besideLibrary = QFileInfo(location).absolutePath() + u'/' + QLatin1String(kDriverFile);
    QLibrary driver{QLatin1String(kDriverFile)};
    if (!QFileInfo::exists(besideLibrary) && !driver.load())
        return LibraryDependencyMissing(location, QLatin1String(kDriverFile));
#endif
    return LibraryNotLoaded(location, library.errorString());
}

[[noreturn]] void StopProgram(const QString &message) {
    std::fprintf(stderr, "velmo_formdemo: %s\n", message.toLocal8Bit().constData());
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), message, QMessageBox::Ok);
        box.exec();
    }
    std::exit(EXIT_FAILURE);
}

template <typename Fn>
Fn BindOrStop(const char *name) {
    QString error;
    const QFunctionPointer found = FindExport(LibraryLocations(), name, &error);
    if (!found) StopProgram(error);
    return reinterpret_cast<Fn>(found);
}

// One stub per export: the first call binds, later calls reuse the address.
int32_t Open(int index, FT_HANDLE *handle) {
    static const auto fn = BindOrStop<decltype(&VELMO_Open)>("VELMO_Open");
    return fn(index, handle);
}

int32_t ListDevices(void *arg1, void *arg2, uint32_t flags) {
    static const auto fn = BindOrStop<decltype(&VELMO_ListDevices)>("VELMO_ListDevices");
    return fn(arg1, arg2, flags);
}

int32_t Close(FT_HANDLE handle) {
    static const auto fn = BindOrStop<decltype(&VELMO_Close)>("VELMO_Close");
    return fn(handle);
}

int32_t RDParamStr(FT_HANDLE handle, const char *line, void *value, int channel) {
    static const auto fn = BindOrStop<decltype(&VELMO_RDParamStr)>("VELMO_RDParamStr");
    return fn(handle, line, value, channel);
}

int32_t WRParamStr(FT_HANDLE handle, const char *line, int channel) {
    static const auto fn = BindOrStop<decltype(&VELMO_WRParamStr)>("VELMO_WRParamStr");
    return fn(handle, line, channel);
}

int32_t WTParamStr(FT_HANDLE handle, const char *line) {
    static const auto fn = BindOrStop<decltype(&VELMO_WTParamStr)>("VELMO_WTParamStr");
    return fn(handle, line);
}

}  // namespace

VelmoTable LibraryTable() { return {Open, ListDevices, Close, RDParamStr, WRParamStr, WTParamStr}; }

QStringList LibraryLocations() { return LibraryLocations(QCoreApplication::applicationDirPath()); }

QStringList LibraryLocations(const QString &programDir) {
    const QString file = QLatin1String(kLibraryFile);
#if defined(_WIN32)
    return {programDir + u'/' + file, file};
#else
    // The library folder of the program's prefix, as its run path names it
    // for the console and the dialog demo: bin/../lib, or a multiarch
    // folder such as bin/../lib/x86_64-linux-gnu.
    return {programDir + u'/' + file, programDir + QStringLiteral("/../" VELMO_INSTALL_LIBDIR "/") + file, file};
#endif
}

QFunctionPointer FindExport(const QStringList &locations, const char *name, QString *error) {
    QString loadFailure;
    for (const QString &location : locations) {
        QLibrary library(location);
        if (!library.load()) {
            // A file that is there but does not load is named with the
            // loader's reason; a copy further on may still load.
            if (loadFailure.isEmpty() && QFileInfo::exists(location)) loadFailure = LoadFailure(location, library);
            continue;
        }
        if (const QFunctionPointer found = library.resolve(name)) return found;
        *error = LibraryFunctionMissing(library.fileName(), QString::fromLatin1(name));
        return nullptr;
    }
    *error = loadFailure.isEmpty() ? LibraryMissing(QLatin1String(kLibraryFile)) : loadFailure;
    return nullptr;
}

}  // namespace formdemo
