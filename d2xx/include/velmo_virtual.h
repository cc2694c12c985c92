// velmo_virtual.h - control API of the virtual controllers.
//
// Used by tests and tools to set up the machine the D2XX layer shows:
// add, remove, unplug and replug virtual controllers, read and set their
// memories, step their clock, inject faults and read back every FT_* call.
// velmodll never uses this header: it only sees the FT_* functions.
//
// These functions are not exports of the d2xx library, whose exported
// names are its C interface. A program calls them through the library's
// control table by linking velmo_d2xx_control (d2xx/control), which the
// tests and the console do; host programs have neither this header nor it.
//
// Every function here is safe to call from any thread; it takes the lock of
// the controller it names, which that controller's FT_* calls take too, so a
// call never overlaps one of its transfers. Different controllers run in
// parallel.
#ifndef VELMO_VIRTUAL_H
#define VELMO_VIRTUAL_H

#include "velmo_d2xx.h"
#include "velmo_d2xx_record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmo::vc {

// ---------------------------------------------------------------- devices

struct DeviceInfo {
    std::string description = "Velmo Virtual Controller";
    std::string serial = "VV000001";
    uint32_t location = 0x0101;
};

// Opaque id of a virtual controller; stays valid until RemoveController.
using DeviceId = int;
constexpr DeviceId kNoDevice = -1;

// Appends a virtual controller to the list (after the real bridges and the
// virtual controllers already there). Returns its id.
DeviceId AddController(const DeviceInfo &info);
// Removes it from the list; an open handle to it then fails as a removed
// device's does (FT_IO_ERROR for transfers, FT_INVALID_HANDLE once closed).
void RemoveController(DeviceId id);
// How the device time of a controller moves (see the clock functions below).
enum class ClockMode { Manual, RealTime };
// There are none at load unless VELMO_VIRTUAL=1 is in the environment,
// which adds one with the default DeviceInfo.
//
// Every handle closed and one controller with the default DeviceInfo, all
// its memories, faults, clock and log reset: the usual start of a test. Its
// clock starts at zero in `clock` mode: a manual clock asked for here has
// not run on the wall clock first, as one set by SetClockMode afterwards has.
void ResetAll(ClockMode clock = ClockMode::RealTime);
// The ids of the virtual controllers in list order.
std::vector<DeviceId> Controllers();
// The first virtual controller (kNoDevice when there is none).
DeviceId DefaultController();

// An unplugged controller vanishes from the device list; calls on a handle
// opened before fail with FT_IO_ERROR (FT_Close still succeeds) until it is
// replugged, after which the old handle works again. While a handle to it
// stays open it cannot be opened a second time, plugged in or not.
void Unplug(DeviceId id);
void Replug(DeviceId id);

// Power-on reset of the controller (as the reset register does): FIFOs
// emptied, parameters back to their defaults. The bridge is untouched.
void ResetController(DeviceId id);

// ---------------------------------------------------------------- memories

constexpr int kAxes = 8;
constexpr int kParamWords = 1024;
constexpr int kRomWords = 32768;
constexpr uint32_t kFlashBytes = 1u << 21;  // a 16-Mbit 25-series flash
constexpr uint8_t kFlashSignature = 0x14;   // what 0xAB answers
// The flash counts its busy time in status reads (0x05 answers), not in
// device time: after a Page Program the write-in-progress bit stays set for
// this many status reads, after a Chip Erase for that many. A page program
// writes into one 256-byte page (the address wraps inside it) and, like a
// real chip, can only clear bits; a chip erase sets every byte to 0xFF.
constexpr int kFlashPageProgramBusyPolls = 3;
constexpr int kFlashChipEraseBusyPolls = 2000;

// Parameter memory: 1024 16-bit words per axis. Global parameters exist
// once (they live in axis 0); any axis given for them reaches the same word.
uint16_t GetParam(DeviceId id, int axis, int address);
void SetParam(DeviceId id, int axis, int address, uint16_t value);
// Two words, low word at address.
uint32_t GetParam32(DeviceId id, int axis, int address);
void SetParam32(DeviceId id, int axis, int address, uint32_t value);

uint16_t GetRom(DeviceId id, int address);
void SetRom(DeviceId id, int address, uint16_t value);

uint8_t GetFlash(DeviceId id, uint32_t address);
void SetFlash(DeviceId id, uint32_t address, uint8_t value);

// Words waiting in a channel's FIFOs (channel 0 or 1). Each FIFO holds 512
// words and reads half full from 256. The CD FIFO holds the words of a frame
// still coming and, on channel 1, the accepted frames queued behind a wait;
// words arriving at a full FIFO are dropped (and counted), so a block longer
// than 509 words cannot be taken and the reset register is the way out.
int CdFifoWords(DeviceId id, int channel);
int RbFifoWords(DeviceId id, int channel);

// Counters of protocol errors, instead of undefined behaviour.
struct ProtocolErrors {
    uint32_t unknownOpcode = 0;     // a byte that starts no bus command
    uint32_t truncatedCommand = 0;  // a write that ended inside a command
    uint32_t emptyRbRead = 0;       // a word read from an empty RB FIFO (reads 0)
    uint32_t badChecksum = 0;       // frames rejected for their checksum
    uint32_t unknownAddress = 0;    // a bus access to an address with no role
    uint32_t cdOverflow = 0;        // words dropped at a full CD FIFO (512 words)
    uint32_t rbOverflow = 0;        // reply words dropped at a full RB FIFO (512 words)
};
ProtocolErrors GetProtocolErrors(DeviceId id);

// ---------------------------------------------------------------- clock

// Device time advances in fixed servo ticks. In manual mode it moves only
// by AdvanceClock and by the fixed amount per USB exchange; in real-time mode
// the model catches up with the wall clock at every FT_* call on the device
// (no background thread). New controllers start in real-time mode, and so
// does the one ResetAll makes unless it is asked for manual mode (ClockMode,
// above).
void SetClockMode(DeviceId id, ClockMode mode);
void AdvanceClock(DeviceId id, uint64_t micros);
// Manual mode: device time added at each FT_Write and FT_Read (default 0).
void SetAdvancePerExchange(DeviceId id, uint64_t micros);
// Wall-clock delay (busy-free sleep) added to each FT_Write and FT_Read to
// emulate USB latency; 0 (the default) for none.
void SetExchangeDelay(DeviceId id, uint64_t micros);
uint64_t DeviceTimeMicros(DeviceId id);

// Reading the bridge. Reply bytes are queued by the FT_Write that carries
// their read commands, so no byte can arrive while an FT_Read waits: an
// FT_Read that asks for more than is queued returns at once with FT_OK and
// the bytes there are. In manual mode the device time then moves on by the
// read time-out (FT_SetTimeouts; 300 ms from each open), as it would while a
// host waits for a missing answer; in real-time mode no wall time is spent.

// ---------------------------------------------------------------- log

// The record of one FT_* call (velmo_d2xx_record.h); each controller logs the
// calls with a handle of it, and FT_Open/FT_OpenEx that opened it.
using d2xx::Call;
using d2xx::CallName;
using d2xx::Transfer;
// Calls on handles that belong to no device (null, closed, unknown, or of a
// removed controller) are kept in a separate log, so tests can see they were
// made. Each log keeps its last kDefaultLogCapacity entries, so that
// programs streaming for a long time in real-time mode do not grow it
// without bound.
// FT_ListDevices is logged only when a fault armed on the device answers it;
// failed opens of a device are logged with a null handle.
constexpr size_t kDefaultLogCapacity = 100000;
std::vector<Transfer> GetLog(DeviceId id);
void ClearLog(DeviceId id);
// How many entries the controller's log keeps (kDefaultLogCapacity for a
// new controller);
// fewer drops the oldest. 0 turns the log off: the calls on the controller
// then make no record at all (none is built unless a trace sink is set), so
// a program that never reads the log pays nothing for it.
void SetLogCapacity(DeviceId id, size_t entries);
std::vector<Transfer> GetStrayLog();
void ClearStrayLog();

// Decoders.
struct BusCommand {
    uint8_t opcode;    // 100, 101, 68, 69, 70, 96
    uint16_t address;  // 0 for 96
    uint16_t value;    // byte or word written (0 for reads)
};
// Decodes the bytes of one write; a truncated tail is dropped.
std::vector<BusCommand> DecodeBusCommands(const std::vector<uint8_t> &bytes);

enum class FrameKind { Write16, Write32, Write64, Block, Trigger, Read16, Read32, Read64 };
struct Frame {
    int channel;  // 0 or 1
    FrameKind kind;
    int axis;
    int address;                 // for a block, from its second word
    std::vector<uint16_t> data;  // data words (block: the n words)
    uint16_t checksum;           // as received
    bool checksumGood;
    std::vector<uint16_t> words;  // every word of the frame as sent
};
// Frames assembled from the words written to the channel ports (128, 132)
// across all FT_Write calls of the log, in order. Incomplete trailing frames
// are left out, and so are frames cut short by the reset register (0x5A).
std::vector<Frame> DecodeFrames(const std::vector<Transfer> &log);
// Only the FT_Write transfers of a log.
std::vector<Transfer> Writes(const std::vector<Transfer> &log);

// ---------------------------------------------------------------- faults

// Every fault is armed for the next `count` occurrences, or for ever with
// kForever; arming again replaces the earlier setting; count 0 disarms.
constexpr int kForever = -1;

// The next FT_* calls of kind `call` on this device return `status`. With
// fullCount the byte count reports success (all bytes read or written, and
// for Write the bytes reach the controller); otherwise 0 bytes move.
void InjectStatus(DeviceId id, Call call, FT_STATUS status, int count, bool fullCount = false);
// The next FT_Write calls take only `bytes` bytes (status FT_OK); the
// controller sees just those bytes.
void InjectShortWrite(DeviceId id, uint32_t bytes, int count);
// The next FT_Read calls hand back at most `bytes` bytes (status FT_OK); the
// bytes not handed back stay queued.
void InjectShortRead(DeviceId id, uint32_t bytes, int count);
// The next reads of the WS status word show the channel's WS-not-same flag
// set, whatever the frames did.
void StickWsFlag(DeviceId id, int channel, int count);
// The next reads of the FIFO status word show the channel's CD half-full
// flag set.
void StickCdHalfFull(DeviceId id, int channel, int count);
// The next read requests (any channel) are accepted but get no reply.
void DropReplies(DeviceId id, int count);
// The next replies carry a checksum word off by one.
void CorruptReplyChecksum(DeviceId id, int count);
// Puts words into a channel's RB FIFO now, as if left from earlier replies.
void PutStaleWords(DeviceId id, int channel, const std::vector<uint16_t> &words);
// The next reads of the FIFO status word show the channel's RB empty flag
// clear even when the FIFO is empty (reads of the empty FIFO give 0).
void RbEmptyNeverSet(DeviceId id, int channel, int count);
// The flash reports write-in-progress for the next `polls` status reads
// (kForever: until disarmed), on top of any program or erase it is doing.
void FlashBusy(DeviceId id, int polls);
// Removes every armed fault.
void ClearFaults(DeviceId id);

}  // namespace velmo::vc

#endif
