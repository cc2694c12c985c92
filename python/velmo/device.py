"""Devices: listing, opening, and the calls on an open device."""

import ctypes
from typing import List, NamedTuple

from . import _tables
from ._library import library
from .dictionary import ParamType, find_param
from .results import check

ACCESS_16 = _tables.ACCESS_16
ACCESS_32 = _tables.ACCESS_32
ACCESS_64 = _tables.ACCESS_64
ACCESS_TRIGGER = _tables.ACCESS_TRIGGER
ACCESS_BLOCK = _tables.ACCESS_BLOCK


class DeviceInfo(NamedTuple):
    """An entry of the device list (VELMO_ListDevices)."""

    index: int
    description: str
    serial: str


def _list_string(index: int, what: int) -> str:
    text = ctypes.create_string_buffer(_tables.FT_STRING_MAX + 1)
    rc = library().VELMO_ListDevices(ctypes.c_void_p(index), text, _tables.FT_LIST_BY_INDEX | what)
    check("VELMO_ListDevices", rc)
    return text.value.decode("latin-1")


def list_devices() -> List[DeviceInfo]:
    """The devices the driver lists: real bridges, then a running simulator's
    controllers, then in-process virtual controllers asked for."""
    count = ctypes.c_uint32(0)
    check("VELMO_ListDevices", library().VELMO_ListDevices(ctypes.byref(count), None, _tables.FT_LIST_NUMBER_ONLY))
    return [
        DeviceInfo(i, _list_string(i, _tables.FT_OPEN_BY_DESCRIPTION), _list_string(i, _tables.FT_OPEN_BY_SERIAL_NUMBER))
        for i in range(count.value)
    ]


def _as_value(words, param_type: ParamType) -> int:
    """A value read into two 32-bit words, as its type reads it."""
    low = words[0] & 0xFFFFFFFF
    if param_type == ParamType.INT:
        return ctypes.c_int16(low).value
    if param_type in (ParamType.REFERENCE, ParamType.COMMAND, ParamType.UINT):
        return low & 0xFFFF
    if param_type == ParamType.LONG:
        return ctypes.c_int32(low).value
    if param_type == ParamType.ULONG:
        return low
    return ctypes.c_int64((low << 32) | (words[1] & 0xFFFFFFFF)).value


class Device:
    """An open controller. Use it as a context manager, or call close().

    Every call raises VelmoError when the library returns a code other than
    RC_OK; channel is 0 or 1 (command channel 0 for single reads and
    writes, 1 for queued motion sequences).
    """

    def __init__(self, handle: ctypes.c_void_p):
        self._handle = handle

    def __enter__(self) -> "Device":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    @property
    def handle(self) -> ctypes.c_void_p:
        """The FT_HANDLE, for calls this package does not wrap; ValueError once closed."""
        if self._handle is None:
            raise ValueError("the device is closed")
        return self._handle

    def close(self) -> None:
        """VELMO_Close. Closing a closed device does nothing."""
        if self._handle is not None:
            handle, self._handle = self._handle, None
            check("VELMO_Close", library().VELMO_Close(handle))

    # The driver.
    def set_timeouts(self, read_ms: int, write_ms: int) -> None:
        """VELMO_SetTimeouts: how long one USB read and write may wait."""
        check("VELMO_SetTimeouts", library().VELMO_SetTimeouts(self.handle, read_ms, write_ms))

    def purge(self, mask: int = _tables.FT_PURGE_RX | _tables.FT_PURGE_TX) -> None:
        """VELMO_Purge: empties the driver's queues."""
        check("VELMO_Purge", library().VELMO_Purge(self.handle, mask))

    def reset_device(self) -> None:
        """VELMO_ResetDevice: resets the USB bridge; the controller is untouched."""
        check("VELMO_ResetDevice", library().VELMO_ResetDevice(self.handle))

    def reset(self) -> None:
        """VELMO_Reset: resets the controller (parameters back to their defaults)."""
        check("VELMO_Reset", library().VELMO_Reset(self.handle))

    # Text commands.
    def wr_param_str(self, line: str, channel: int = 0) -> None:
        """VELMO_WRParamStr: "wr name value [axis]". On channel 1,
        RC_COMMAND_FIFO_FULL means: call again."""
        check("VELMO_WRParamStr", library().VELMO_WRParamStr(self.handle, line.encode("ascii"), channel))

    def rd_param_str(self, line: str, channel: int = 0) -> int:
        """VELMO_RDParamStr: "rd name [axis]"; the value as the parameter's
        type reads it (signed or unsigned, 16, 32 or 64 bits)."""
        words = (ctypes.c_int32 * 2)()
        check("VELMO_RDParamStr", library().VELMO_RDParamStr(self.handle, line.encode("ascii"), words, channel))
        parts = line.split()
        param = find_param(parts[1]) if len(parts) > 1 else None
        return _as_value(words, param.type if param else ParamType.ULONG)

    def wt_param_str(self, line: str) -> None:
        """VELMO_WTParamStr: "wt name [axis]", a trigger on channel 1."""
        check("VELMO_WTParamStr", library().VELMO_WTParamStr(self.handle, line.encode("ascii")))

    def ld_param_str(self, line: str, channel: int = 0) -> None:
        """VELMO_LDParamStr: "LD name count value... [axis]"."""
        check("VELMO_LDParamStr", library().VELMO_LDParamStr(self.handle, line.encode("ascii"), channel))

    def set_event_str(self, program: str, channel: int = 0) -> None:
        """VELMO_SetEventStr: compiles and loads "EV target ... ENDEV"."""
        check("VELMO_SetEventStr", library().VELMO_SetEventStr(self.handle, program.encode("ascii"), channel))

    # Parameters by address.
    def set_param(self, axis: int, address: int, value: int = 0, access: int = ACCESS_32, channel: int = 0) -> None:
        """VELMO_SetParam: one value of kind ACCESS_16, ACCESS_32, ACCESS_64
        or ACCESS_TRIGGER (value unused)."""
        check("VELMO_SetParam", library().VELMO_SetParam(self.handle, axis, address, _words(value, access), access,
                                                         channel))

    def get_param(self, axis: int, address: int, access: int = ACCESS_32, channel: int = 0) -> int:
        """VELMO_GetParam: one value of kind ACCESS_16 (unsigned), ACCESS_32
        or ACCESS_64 (signed)."""
        words = (ctypes.c_int32 * 2)()
        check("VELMO_GetParam", library().VELMO_GetParam(self.handle, axis, address, words, access, channel))
        return _read_value(words, access)

    def set_param_user(self, axis: int, index: int, value: int = 0, access: int = ACCESS_32,
                       channel: int = 0) -> None:
        """VELMO_SetParamUser: set_param on the user area (index 0 is address 352)."""
        check("VELMO_SetParamUser", library().VELMO_SetParamUser(self.handle, axis, index, _words(value, access),
                                                                 access, channel))

    def get_param_user(self, axis: int, index: int, access: int = ACCESS_32, channel: int = 0) -> int:
        """VELMO_GetParamUser: get_param on the user area."""
        words = (ctypes.c_int32 * 2)()
        check("VELMO_GetParamUser", library().VELMO_GetParamUser(self.handle, axis, index, words, access, channel))
        return _read_value(words, access)


def _words(value: int, access: int):
    """The value laid out for its access kind (ACCESS_64: high half first)."""
    words = (ctypes.c_int32 * 2)()
    if access == ACCESS_64:
        words[0] = ctypes.c_int32((value >> 32) & 0xFFFFFFFF).value
        words[1] = ctypes.c_int32(value & 0xFFFFFFFF).value
    elif access == ACCESS_16:
        words[0] = ctypes.c_int32(value & 0xFFFF).value
    else:
        words[0] = ctypes.c_int32(value & 0xFFFFFFFF).value
    return words


def _read_value(words, access: int) -> int:
    if access == ACCESS_16:
        return words[0] & 0xFFFF
    if access == ACCESS_64:
        return _as_value(words, ParamType.DOUBLE)
    return words[0]


def _open(function: str, call) -> Device:
    handle = ctypes.c_void_p()
    check(function, call(ctypes.byref(handle)))
    return Device(handle)


def open(index: int = 0) -> Device:  # noqa: A001 - the library's word
    """VELMO_Open: device `index` of list_devices()."""
    return _open("VELMO_Open", lambda out: library().VELMO_Open(index, out))


def open_by_serial(serial: str) -> Device:
    """VELMO_OpenEx with FT_OPEN_BY_SERIAL_NUMBER."""
    text = ctypes.create_string_buffer(serial.encode("latin-1"))
    return _open("VELMO_OpenEx",
                 lambda out: library().VELMO_OpenEx(text, _tables.FT_OPEN_BY_SERIAL_NUMBER, out))


def open_by_description(description: str) -> Device:
    """VELMO_OpenEx with FT_OPEN_BY_DESCRIPTION."""
    text = ctypes.create_string_buffer(description.encode("latin-1"))
    return _open("VELMO_OpenEx",
                 lambda out: library().VELMO_OpenEx(text, _tables.FT_OPEN_BY_DESCRIPTION, out))

