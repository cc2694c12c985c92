"""The package's tables against the library itself."""
import ctypes

import pytest

import velmo
from velmo._library import library


def test_result_codes_carry_the_library_names_and_meanings():
    assert [(int(code), code.name) for code in velmo.ResultCode] == [
        (0, "RC_OK"), (1, "RC_WRITE_FAILED"), (2, "RC_EEPROM_READ_FAILED"), (3, "RC_NO_REPLY"),
        (4, "RC_TRANSFER_FAILED"), (5, "RC_NOT_OPENED"), (6, "RC_NOT_FOUND"), (7, "RC_BAD_ARGUMENT"),
        (8, "RC_DEVICE_ERROR"), (9, "RC_NOT_READY"), (10, "RC_COMMAND_FIFO_FULL"), (12, "RC_NOT_ACKNOWLEDGED"),
    ]
    assert velmo.ResultCode.RC_COMMAND_FIFO_FULL.meaning == "the command FIFO is half full: call again"
    assert all(code.meaning for code in velmo.ResultCode)
    with pytest.raises(ValueError):
        velmo.ResultCode(11)


def test_every_entry_agrees_with_the_library_lookup():
    lib = library()
    assert len(velmo.DICTIONARY) == 82
    for param in velmo.DICTIONARY:
        for name in (param.name, param.alias):
            address, type_code = ctypes.c_int16(), ctypes.c_int32()
            read_only, is_global = ctypes.c_uint8(), ctypes.c_uint8()
            found = lib.VELMO_GetParamOption(name.encode(), ctypes.byref(address), ctypes.byref(type_code),
                                             ctypes.byref(read_only), ctypes.byref(is_global))
            assert found == 1, name
            # An alias spelled like a long name finds the long name's entry.
            entry = velmo.find_param(name)
            assert (address.value, type_code.value, bool(read_only.value), bool(is_global.value)) == (
                entry.address, entry.type, entry.read_only, entry.is_global), name


@pytest.mark.parametrize("name, expected", [
    ("tgpos", ("tgpos", 7, velmo.ParamType.LONG, 2)),
    ("tgp", ("tgpos", 7, velmo.ParamType.LONG, 2)),
    ("mov", ("mov", 14, velmo.ParamType.COMMAND, 1)),
    ("delayus", ("delayus", 704, velmo.ParamType.ULONG, 2)),
    ("delayout", ("delayout", 704, velmo.ParamType.COMMAND, 1)),
])
def test_find_param(name, expected):
    param = velmo.find_param(name)
    assert (param.name, param.address, param.type, param.words) == expected


@pytest.mark.parametrize("name", ["TGVEL", "tgvel ", "", "nosuch"])
def test_names_not_in_the_dictionary(name):
    assert velmo.find_param(name) is None


def test_units_and_meanings_come_together():
    assert velmo.find_param("maxvel").unit == "counts/s"
    assert velmo.find_param("hmposs").meaning == ""
    for param in velmo.DICTIONARY:
        assert bool(param.unit) == bool(param.meaning), param.name
