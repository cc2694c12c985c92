"""Velmo: the motion controller's host library from Python.

A ctypes binding of libvelmodll.so.1 (velmodll.dll on Windows) with the
library's own words: list_devices() and open() for VELMO_ListDevices and
VELMO_Open, a Device with wr_param_str, rd_param_str, wt_param_str,
ld_param_str, set_event_str, set_param, get_param ... for the exports of
the same names, the result codes as ResultCode (RC_OK, RC_BAD_ARGUMENT
...), and VelmoError, carrying the code, for every call that does not
return RC_OK. The dictionary is data: DICTIONARY and find_param().

    import time, velmo
    with velmo.open(0) as dev:
        dev.set_timeouts(1000, 1000)
        dev.wr_param_str("wr tgpos 10000 0")
        dev.wr_param_str("wr mov 1 0")
        while dev.rd_param_str("rd proffin 0") != 0xFFFF:  # give up some time
            time.sleep(0.01)
        print(dev.rd_param_str("rd pos 0"))

The examples move_axis.py and move_axis.c wait with a time-out.
"""

from ._tables import FT_PURGE_RX, FT_PURGE_TX
from .device import (
    ACCESS_16,
    ACCESS_32,
    ACCESS_64,
    ACCESS_BLOCK,
    ACCESS_TRIGGER,
    Device,
    DeviceInfo,
    list_devices,
    open,
    open_by_description,
    open_by_serial,
)
from .dictionary import DICTIONARY, Param, ParamType, find_param
from .results import ResultCode, VelmoError

__all__ = [
    "ACCESS_16",
    "ACCESS_32",
    "ACCESS_64",
    "ACCESS_BLOCK",
    "ACCESS_TRIGGER",
    "DICTIONARY",
    "Device",
    "DeviceInfo",
    "FT_PURGE_RX",
    "FT_PURGE_TX",
    "Param",
    "ParamType",
    "ResultCode",
    "VelmoError",
    "find_param",
    "list_devices",
    "open",
    "open_by_description",
    "open_by_serial",
]
