"""The shared library and the prototypes of the exports this package calls."""

import ctypes
import os

# The run-time name of the library; the loader's search path finds it
# (LD_LIBRARY_PATH, the system's library folders; on Windows the program's
# folder and PATH).
LIBRARY_NAME = "velmodll.dll" if os.name == "nt" else "libvelmodll.so.1"

_library = None

_HANDLE = ctypes.c_void_p
_I32 = ctypes.c_int32
_U32 = ctypes.c_uint32
_INT = ctypes.c_int
_P = ctypes.c_void_p
_STR = ctypes.c_char_p

# name: (result type, argument types), as velmodll.h declares them.
_PROTOTYPES = {
    "VELMO_Open": (_I32, [_INT, ctypes.POINTER(_HANDLE)]),
    "VELMO_OpenEx": (_I32, [_P, _U32, ctypes.POINTER(_HANDLE)]),
    "VELMO_ListDevices": (_I32, [_P, _P, _U32]),
    "VELMO_Close": (_I32, [_HANDLE]),
    "VELMO_Purge": (_I32, [_HANDLE, _U32]),
    "VELMO_SetTimeouts": (_I32, [_HANDLE, _U32, _U32]),
    "VELMO_ResetDevice": (_I32, [_HANDLE]),
    "VELMO_Reset": (_I32, [_HANDLE]),
    "VELMO_SetParam": (_I32, [_HANDLE, _INT, _INT, _P, _U32, _INT]),
    "VELMO_GetParam": (_I32, [_HANDLE, _INT, _INT, _P, _U32, _INT]),
    "VELMO_SetParamUser": (_I32, [_HANDLE, _INT, _INT, _P, _U32, _INT]),
    "VELMO_GetParamUser": (_I32, [_HANDLE, _INT, _INT, _P, _U32, _INT]),
    "VELMO_WRParamStr": (_I32, [_HANDLE, _STR, _INT]),
    "VELMO_RDParamStr": (_I32, [_HANDLE, _STR, _P, _INT]),
    "VELMO_WTParamStr": (_I32, [_HANDLE, _STR]),
    "VELMO_LDParamStr": (_I32, [_HANDLE, _STR, _INT]),
    "VELMO_SetEventStr": (_I32, [_HANDLE, _STR, _INT]),
    "VELMO_GetParamType": (_I32, [_STR]),
    "VELMO_GetParamAddr": (_I32, [_STR]),
}


def library():
    """The loaded library, loaded at the first call."""
    global _library
    if _library is None:
        loader = ctypes.WinDLL if os.name == "nt" else ctypes.CDLL
        lib = loader(LIBRARY_NAME)
        for name, (result, arguments) in _PROTOTYPES.items():
            function = getattr(lib, name)
            function.restype = result
            function.argtypes = arguments
        _library = lib
    return _library
