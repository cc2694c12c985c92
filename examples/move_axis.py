"""Moves axis 0 of the first controller to 10000 counts and back."""
import time

import velmo


def move_to(dev, target):
    """Moves axis 0 and waits, at most 5 s, until proffin reads 0xFFFF."""
    dev.wr_param_str(f"wr tgpos {target} 0")
    dev.wr_param_str("wr mov 1 0")
    give_up = time.monotonic() + 5
    while dev.rd_param_str("rd proffin 0") != 0xFFFF:
        if time.monotonic() > give_up:
            raise TimeoutError(f"axis 0 did not reach {target}")
        time.sleep(0.01)
    print(f"arrived at {dev.rd_param_str('rd pos 0')}")


print(velmo.list_devices())
with velmo.open(0) as dev:  # closed again however the block ends
    dev.set_timeouts(1000, 1000)
    for line in ("wr profile 1 0", "wr maxvel 20000 0", "wr accel 100000 0"):
        dev.wr_param_str(line)  # a failure raises velmo.VelmoError, with .code
    move_to(dev, 10000)
    move_to(dev, 0)
