// The FT_* calls on an open handle. Each checks the handle first (an
// unknown one is answered FT_INVALID_HANDLE and recorded as stray), then
// its pointers, lets an armed fault replace or override the call, and hands
// the record of the call to the device, when the device or a trace wants it.
#include "hub/handles.h"
#include "hub/records.h"

#include <algorithm>
#include <cstring>

namespace velmo::hub {
namespace {

// Holds the handle's own lock for the whole call.
class Guarded {
public:
    Guarded(FT_HANDLE handle, Call call) : m_handle(handle) {
        m_transfer.call = call;
        m_transfer.handle = handle;
        m_wanted = m_handle && Wanted(m_handle.Device());
    }
    // The open device, or nullptr after the call was answered as stray.
    OpenDevice *Device() {
        if (!m_handle) {
            m_transfer.status = FT_INVALID_HANDLE;
            RecordStray(m_transfer);
            return nullptr;
        }
        return &m_handle.Device();
    }
    Transfer &Record() { return m_transfer; }
    // The bytes of the call, copied only when its record is wanted.
    void Bytes(std::vector<uint8_t> &to, const uint8_t *bytes, uint32_t count) {
        if (m_wanted) to.assign(bytes, bytes + count);
    }
    FT_STATUS Done(FT_STATUS status) {
        m_transfer.status = status;
        if (m_wanted) hub::Record(m_handle.Device(), m_transfer);
        return status;
    }
    std::optional<InjectedFault> Fault() { return m_handle.Device().TakeFault(m_transfer.call); }

private:
    HeldHandle m_handle;
    bool m_wanted = false;
    Transfer m_transfer;
};

// A call without a byte count: a fault replaces it.
template <class Op>
FT_STATUS Simple(Guarded &g, Op op) {
    // The operation is not run at all under a fault, and fullCount has no meaning here.
    if (auto fault = g.Fault()) return g.Done(fault->status);
    return g.Done(op());
}

}  // namespace
}  // namespace velmo::hub

using namespace velmo::hub;

extern "C" FT_API FT_STATUS FT_CALL FT_Read(FT_HANDLE ftHandle, LPVOID lpBuffer, DWORD dwBytesToRead,
                                            LPDWORD lpBytesReturned) {
    Guarded g(ftHandle, Call::Read);
    g.Record().arg1 = dwBytesToRead;
    OpenDevice *device = g.Device();
    if (device == nullptr) return FT_INVALID_HANDLE;
    if (lpBytesReturned == nullptr || (lpBuffer == nullptr && dwBytesToRead > 0)) return g.Done(FT_INVALID_PARAMETER);
    auto *buffer = static_cast<uint8_t *>(lpBuffer);
    uint32_t done = 0;
    FT_STATUS status = FT_OK;
    const auto fault = g.Fault();
    if (!fault || fault->fullCount) status = device->Read(buffer, dwBytesToRead, done);
    if (fault) {
        status = fault->status;
        if (fault->fullCount) {
            std::fill(buffer + done, buffer + dwBytesToRead, uint8_t(0));
            done = dwBytesToRead;
        } else {
            done = 0;
        }
    }
    *lpBytesReturned = done;
    g.Record().done = done;
    g.Bytes(g.Record().in, buffer, done);
    return g.Done(status);
}

extern "C" FT_API FT_STATUS FT_CALL FT_Write(FT_HANDLE ftHandle, LPVOID lpBuffer, DWORD dwBytesToWrite,
                                             LPDWORD lpBytesWritten) {
    Guarded g(ftHandle, Call::Write);
    g.Record().arg1 = dwBytesToWrite;
    OpenDevice *device = g.Device();
    if (device == nullptr) return FT_INVALID_HANDLE;
    if (lpBytesWritten == nullptr || (lpBuffer == nullptr && dwBytesToWrite > 0)) return g.Done(FT_INVALID_PARAMETER);
    const auto *buffer = static_cast<const uint8_t *>(lpBuffer);
    uint32_t done = 0;
    FT_STATUS status = FT_OK;
    const auto fault = g.Fault();
    if (!fault || fault->fullCount) status = device->Write(buffer, dwBytesToWrite, done);
    g.Bytes(g.Record().out, buffer, done);
    if (fault) {
        status = fault->status;
        done = fault->fullCount ? dwBytesToWrite : 0;
    }
    *lpBytesWritten = done;
    g.Record().done = done;
    return g.Done(status);
}

extern "C" FT_API FT_STATUS FT_CALL FT_Purge(FT_HANDLE ftHandle, ULONG Mask) {
    Guarded g(ftHandle, Call::Purge);
    g.Record().arg1 = Mask;
    OpenDevice *device = g.Device();
    if (device == nullptr) return FT_INVALID_HANDLE;
    return Simple(g, [&] { return device->Purge(Mask); });
}

extern "C" FT_API FT_STATUS FT_CALL FT_SetTimeouts(FT_HANDLE ftHandle, ULONG ReadTimeout, ULONG WriteTimeout) {
    Guarded g(ftHandle, Call::SetTimeouts);
    g.Record().arg1 = ReadTimeout;
    g.Record().arg2 = WriteTimeout;
    OpenDevice *device = g.Device();
    if (device == nullptr) return FT_INVALID_HANDLE;
    // Under a fault the device keeps its earlier timeouts, though the record shows the requested
    // ones.
    return Simple(g, [&] { return device->SetTimeouts(ReadTimeout, WriteTimeout); });
}

extern "C" FT_API FT_STATUS FT_CALL FT_ResetDevice(FT_HANDLE ftHandle) {
    Guarded g(ftHandle, Call::ResetDevice);
    OpenDevice *device = g.Device();
    if (device == nullptr) return FT_INVALID_HANDLE;
    return Simple(g, [&] { return device->ResetDevice(); });
}

extern "C" FT_API FT_STATUS FT_CALL FT_EE_Read(FT_HANDLE ftHandle, PFT_PROGRAM_DATA pData) {
    Guarded g(ftHandle, Call::EeRead);
    OpenDevice *device = g.Device();
    if (device == nullptr) return FT_INVALID_HANDLE;
    // Checked before Simple, since the lambda dereferences pData.
    if (pData == nullptr) return g.Done(FT_INVALID_PARAMETER);
    return Simple(g, [&] { return device->EeRead(*pData); });
}

extern "C" FT_API FT_STATUS FT_CALL FT_EE_Program(FT_HANDLE ftHandle, PFT_PROGRAM_DATA pData) {
    Guarded g(ftHandle, Call::EeProgram);
    OpenDevice *device = g.Device();
    if (device == nullptr) return FT_INVALID_HANDLE;
    if (pData == nullptr) return g.Done(FT_INVALID_PARAMETER);
    // An armed fault returns its status without passing the data to the device, so nothing is
    // programmed.
    return Simple(g, [&] { return device->EeProgram(*pData); });
}
