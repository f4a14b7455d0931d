"""Whole-variable reads from netCDF files through the system's netCDF-C library.

Only the Python standard library is used (ctypes), so the generators run on a
plain Debian machine with libnetcdf installed.
"""
import array
import ctypes
import ctypes.util

_NC_NOWRITE = 0
_NC_INT = 4
_NC_FLOAT = 5
_NC_DOUBLE = 6


def _library():
    name = ctypes.util.find_library("netcdf")
    for candidate in filter(None, [name, "libnetcdf.so", "libnetcdf.so.19", "libnetcdf.so.22"]):
        try:
            return ctypes.CDLL(candidate)
        except OSError:
            continue
    raise SystemExit("libnetcdf not found (Debian package libnetcdf-dev)")


_nc = _library()
_nc.nc_strerror.restype = ctypes.c_char_p


def _check(status, what):
    if status != 0:
        raise SystemExit(f"{what}: {_nc.nc_strerror(status).decode()}")


class Dataset:
    """An open netCDF file; read(name) returns (shape, flat array) of a variable."""

    def __init__(self, path):
        self.path = path
        ncid = ctypes.c_int()
        _check(_nc.nc_open(path.encode(), _NC_NOWRITE, ctypes.byref(ncid)), path)
        self._ncid = ncid.value

    def close(self):
        _nc.nc_close(self._ncid)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def read(self, name):
        varid = ctypes.c_int()
        _check(_nc.nc_inq_varid(self._ncid, name.encode(), ctypes.byref(varid)), f"{self.path}: {name}")
        ndims = ctypes.c_int()
        _check(_nc.nc_inq_varndims(self._ncid, varid, ctypes.byref(ndims)), name)
        dimids = (ctypes.c_int * max(1, ndims.value))()
        _check(_nc.nc_inq_vardimid(self._ncid, varid, dimids), name)
        shape = []
        for i in range(ndims.value):
            length = ctypes.c_size_t()
            _check(_nc.nc_inq_dimlen(self._ncid, dimids[i], ctypes.byref(length)), name)
            shape.append(length.value)
        xtype = ctypes.c_int()
        _check(_nc.nc_inq_vartype(self._ncid, varid, ctypes.byref(xtype)), name)
        count = 1
        for n in shape:
            count *= n
        if xtype.value == _NC_INT:
            buf = (ctypes.c_int * count)()
            _check(_nc.nc_get_var_int(self._ncid, varid, buf), name)
            values = array.array("i", bytes(buf))
        elif xtype.value == _NC_DOUBLE:
            buf = (ctypes.c_double * count)()
            _check(_nc.nc_get_var_double(self._ncid, varid, buf), name)
            values = array.array("d", bytes(buf))
        else:
            buf = (ctypes.c_float * count)()
            _check(_nc.nc_get_var_float(self._ncid, varid, buf), name)
            values = array.array("f", bytes(buf))
        return shape, values
