/*
 * Makes libusb's asynchronous transfer look synchronous: Run submits it, handles events until
 * Completed sets the flag, then turns the final status into an error code. The transfer is kept
 * for the next Run until Release frees it.
 */
#include "usb/bulk_transfer.h"

#include <libusb.h>

namespace velmo::usb {
namespace {

void LIBUSB_CALL Completed(libusb_transfer *transfer) { *static_cast<int *>(transfer->user_data) = 1; }

// The result libusb's synchronous call gives for each end of a transfer.
int Result(libusb_transfer_status status) {
    switch (status) {
    case LIBUSB_TRANSFER_COMPLETED: return 0;
    case LIBUSB_TRANSFER_TIMED_OUT: return LIBUSB_ERROR_TIMEOUT;
    case LIBUSB_TRANSFER_STALL: return LIBUSB_ERROR_PIPE;
    case LIBUSB_TRANSFER_OVERFLOW: return LIBUSB_ERROR_OVERFLOW;
    case LIBUSB_TRANSFER_NO_DEVICE: return LIBUSB_ERROR_NO_DEVICE;
    case LIBUSB_TRANSFER_ERROR:
    case LIBUSB_TRANSFER_CANCELLED: return LIBUSB_ERROR_IO;
    }
    return LIBUSB_ERROR_OTHER;
}

}  // namespace

void BulkTransfer::Release() {
    libusb_free_transfer(m_transfer);
    m_transfer = nullptr;
}

int BulkTransfer::Run(libusb_context *context, libusb_device_handle *handle, unsigned char endpoint, uint8_t *data,
                      int length, int &moved, unsigned timeoutMs) {
    moved = 0;
    if (m_transfer == nullptr && (m_transfer = libusb_alloc_transfer(0)) == nullptr) return LIBUSB_ERROR_NO_MEM;
    // The previous run left this at 1, which would end the wait at once.
    m_completed = 0;
    libusb_fill_bulk_transfer(m_transfer, handle, endpoint, data, length, Completed, &m_completed, timeoutMs);
    const int submitted = libusb_submit_transfer(m_transfer);
    if (submitted < 0) return submitted;
    while (m_completed == 0) {
        const int rc = libusb_handle_events_completed(context, &m_completed);
        // Cancelling only asks for the end. Until the callback runs, libusb may still use `data`
        // and the flag, so the loop goes on; an interrupted wait is simply repeated.
        if (rc < 0 && rc != LIBUSB_ERROR_INTERRUPTED) libusb_cancel_transfer(m_transfer);  // then wait for its end
    }
    // Set whatever the status: a time-out after 100 bytes gives 100 along with
    // LIBUSB_ERROR_TIMEOUT.
    moved = m_transfer->actual_length;
    return Result(m_transfer->status);
}

}  // namespace velmo::usb
