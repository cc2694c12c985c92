"""The controller's parameter dictionary as data, and the type codes."""

import enum
from typing import NamedTuple, Optional

from . import _tables

ParamType = enum.IntEnum("ParamType", list(_tables.PARAM_TYPES), module=__name__)
ParamType.__doc__ = """Type codes of VELMO_GetParamType: the VELMO_TYPE_* suffixes and values."""


class Param(NamedTuple):
    """One dictionary entry.

    ``meaning`` says what the entry does for the machine and ``unit`` what
    its value counts; both are empty where that is not known (the word is
    stored and read back, nothing more).
    """

    name: str
    alias: str
    address: int
    type: ParamType
    read_only: bool
    is_global: bool
    unit: str
    meaning: str

    @property
    def words(self) -> int:
        """Words the value takes at its address and the ones after it."""
        return {ParamType.ULONG: 2, ParamType.LONG: 2, ParamType.DOUBLE: 4}.get(self.type, 1)


# The long names in the dictionary's order; each entry's alias is its
# three-letter short name.
DICTIONARY = tuple(
    Param(name, alias, address, ParamType[type_name], read_only, is_global, unit, meaning)
    for name, alias, address, type_name, read_only, is_global, unit, meaning in _tables.PARAMETERS
)


def find_param(name: str) -> Optional[Param]:
    """The entry a name finds, exactly as the library looks it up: long
    names first, then aliases, letter case significant. None when not found."""
    for param in DICTIONARY:
        if param.name == name:
            return param
    for param in DICTIONARY:
        if param.alias == name:
            return param
    return None
