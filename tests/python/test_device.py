"""Devices on the simulator that with_sim.sh started for this run."""
import time

import pytest

import velmo


@pytest.fixture
def dev():
    with velmo.open(0) as device:
        device.set_timeouts(1000, 1000)
        yield device


def test_the_simulator_is_listed():
    devices = velmo.list_devices()
    assert devices[0] == velmo.DeviceInfo(0, "Velmo Virtual Controller", "VV000001")


def test_a_device_is_closed_when_its_block_ends():
    with velmo.open_by_serial("VV000001") as device:
        device.rd_param_str("rd pos 0")
    with pytest.raises(ValueError):
        device.rd_param_str("rd pos 0")
    # Closed, so it opens again; a second open while it is held is refused.
    with velmo.open(0):
        with pytest.raises(velmo.VelmoError) as refused:
            velmo.open(0)
    assert refused.value.code == velmo.ResultCode.RC_NOT_OPENED
    assert refused.value.function == "VELMO_Open"


def test_a_missing_device_is_not_found():
    with pytest.raises(velmo.VelmoError) as missing:
        velmo.open(99)
    assert missing.value.code is velmo.ResultCode.RC_NOT_FOUND
    assert "RC_NOT_FOUND (no such device)" in str(missing.value)


@pytest.mark.parametrize("line, read, value", [
    ("wr tgpos -5000 3", "rd tgpos 3", -5000),
    ("wr tgvel 4294967295 3", "rd tgvel 3", -1),          # signed 32-bit
    ("wr delayus 4294967295", "rd delayus", 4294967295),   # unsigned 32-bit
    ("wr jerk 65535 3", "rd jerk 3", 65535),               # unsigned 16-bit
    ("wr homeseq 8000h 3", "rd hsq 3", 0x8000),           # by alias
])
def test_text_commands_read_back_by_type(dev, line, read, value):
    dev.wr_param_str(line)
    assert dev.rd_param_str(read) == value


@pytest.mark.parametrize("call, line", [
    ("wr_param_str", "wr curvel 10 0"),   # read-only
    ("wr_param_str", "wr tgpos 5 8"),     # no axis 8
    ("rd_param_str", "rd nosuch"),
    ("ld_param_str", "LD tgvel 3 1 2"),   # a value short
    ("set_event_str", "EV 0 ADD16 pos ENDEV"),
])
def test_refused_lines_raise_with_the_code(dev, call, line):
    with pytest.raises(velmo.VelmoError) as refused:
        getattr(dev, call)(line)
    assert refused.value.code == velmo.ResultCode.RC_BAD_ARGUMENT


def test_parameters_by_address(dev):
    dev.set_param(4, velmo.find_param("tgpos").address, -123456, velmo.ACCESS_32)
    assert dev.rd_param_str("rd tgpos 4") == -123456
    assert dev.get_param(4, 7, velmo.ACCESS_32) == -123456
    dev.set_param(4, 13, 0xBEEF, velmo.ACCESS_16)
    assert dev.get_param(4, 13, velmo.ACCESS_16) == 0xBEEF
    dev.set_param_user(4, 10, -(2**40) - 5, velmo.ACCESS_64)
    assert dev.get_param_user(4, 10, velmo.ACCESS_64) == -(2**40) - 5
    with pytest.raises(velmo.VelmoError) as refused:
        dev.set_param_user(4, 99, 1, velmo.ACCESS_32)   # runs past the user area
    assert refused.value.code == velmo.ResultCode.RC_BAD_ARGUMENT


def test_block_load_and_trigger(dev):
    dev.ld_param_str("LD tgvel 2 -100 7 5")
    assert (dev.rd_param_str("rd tgvel 5"), dev.rd_param_str("rd tsmod 5")) == (-100, 7)
    dev.wt_param_str("wt proffin 5")


def test_move_an_axis_and_wait_for_it(dev):
    for line in ("wr profile 1 5", "wr maxvel 40000 5", "wr accel 400000 5", "wr tgpos 2000 5", "wr mov 1 5"):
        dev.wr_param_str(line)
    give_up = time.monotonic() + 5
    while dev.rd_param_str("rd proffin 5") != 0xFFFF:
        assert time.monotonic() < give_up, "axis 5 did not arrive"
        time.sleep(0.01)
    assert dev.rd_param_str("rd pos 5") == 2000
