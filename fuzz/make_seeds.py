#!/usr/bin/env python3
"""Writes the hand-made starting inputs of the fuzz target into fuzz/seeds.

Each input is 8 bytes of seed and then groups of frames (see frames_fuzz.cpp):
a time-step byte (table index, raw-float flag, repeat exponent), three bytes of
keys held, and a mouse byte with an optional pointer position.
"""
import pathlib
import struct

# Bit of each key in the keys bytes: the game's bindings in action order, both
# keys of the four camera moves, then H and an unbound key.
KEY_BITS = {name: bit for bit, name in enumerate(
    "W UP S DOWN A LEFT D RIGHT U I O P J K L SEMICOLON ONE TWO THREE SEVEN EIGHT NINE H SPACE".split())}
STEPS = {"0": 0, "1/120": 1, "1/60": 2, "1/30": 3, "0.1": 4, "0.25": 5, "0.5": 6, "0.9999": 7, "1": 8,
         "1.0001": 9, "1e30": 10, "nan": 11, "inf": 12, "-inf": 13, "-1/60": 14, "-1e30": 15}


def group(step="1/120", repeat_log2=0, keys=(), click=None, raw=None):
    """One group of 2**repeat_log2 frames; click is a pointer position (x, y)."""
    head = STEPS[step] | (repeat_log2 << 5)
    out = bytearray()
    if raw is not None:
        head |= 0x10
    out.append(head)
    if raw is not None:
        out += struct.pack("<f", raw)
    held = 0
    for k in keys:
        held |= 1 << KEY_BITS[k]
    out += held.to_bytes(3, "little")
    if click is None:
        out.append(0)
    else:
        out.append(3)
        out += struct.pack("<hh", *click)
    return bytes(out)


def seed(n):
    return n.to_bytes(8, "little")


def idle_battle():
    return seed(1) + b"".join(group("1/120", 7) for _ in range(78))


def buy_and_attack():
    body = [group("1", 7)]  # gold gathers at a second a frame
    for keys in (("U",), (), ("I",), (), ("O",), (), ("I",), ()):
        body.append(group("1/60", 0, keys))
    body += [group("1/120", 7) for _ in range(20)]
    body.append(group("1/60", 0, ("THREE",)))
    body += [group("1/120", 7) for _ in range(40)]
    return seed(2) + b"".join(body)


def clicks_on_the_bar():
    body = [group("1", 6)]
    for at in ((400, 70), (600, 70), (800, 70), (1000, 20), (1000, 60), (1000, 120), (1300, 10)):
        body.append(group("1/60", 0, click=at))
        body.append(group("1/60", 0))
    body += [group("1/120", 7) for _ in range(20)]
    return seed(3) + b"".join(body)


def camera_keys():
    body = []
    for keys in (("W",), ("S",), ("A", "UP"), ("D", "RIGHT"), ("J",), ("K",), ("L",), ("H",), ("SPACE",)):
        body.append(group("1/60", 3, keys))
    body.append(group("1/60", 2, click=(1900, 500)))
    return seed(4) + b"".join(body)


def odd_steps():
    body = [group(s, 2, ("I",)) for s in STEPS]
    body += [group(raw=v) for v in (-0.0, 1e-45, 3.4e38, 0.30000001)]
    body += [group("1/120", 7) for _ in range(10)]
    return seed(5) + b"".join(body)


def main():
    folder = pathlib.Path(__file__).resolve().parent / "seeds"
    folder.mkdir(exist_ok=True)
    for make in (idle_battle, buy_and_attack, clicks_on_the_bar, camera_keys, odd_steps):
        (folder / make.__name__.replace("_", "-")).write_bytes(make())


if __name__ == "__main__":
    main()
