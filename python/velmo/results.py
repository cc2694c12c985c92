"""Result codes of the library, and the exception that carries a failing one."""

import enum

from . import _tables


class _MeaningfulCode(enum.IntEnum):
    def __new__(cls, value, meaning):
        member = int.__new__(cls, value)
        member._value_ = value
        member.meaning = meaning
        return member


ResultCode = _MeaningfulCode(
    "ResultCode", [(name, (code, meaning)) for code, name, meaning in _tables.RESULT_CODES], module=__name__
)
ResultCode.__doc__ = """A result code of velmodll: the library's RC_* names and values.

``code.meaning`` is the library's one-line meaning of the code."""


class VelmoError(Exception):
    """An export returned a code other than RC_OK.

    ``code`` is the ResultCode (a plain int for a value the library does not
    define); ``function`` the export's name.
    """

    def __init__(self, function, code):
        try:
            code = ResultCode(code)
            text = f"{code.value} {code.name} ({code.meaning})"
        except ValueError:
            text = f"{code} RC_UNKNOWN (a code the library does not define)"
        super().__init__(f"{function}: {text}")
        self.function = function
        self.code = code


def check(function, code):
    """Raises VelmoError for any code but RC_OK."""
    if code != ResultCode.RC_OK:
        raise VelmoError(function, code)
