#include "platform/dos_error.h"

#include <cerrno>

// The one table from Linux errno values to the codes DOS would have given for
// the same failure. Anything not listed is a general failure.
uint16_t dos_error_from_errno(int err) {
    switch (err) {
    case 0:
        return DOS_OK;
    case ENOENT:
        return DOS_ENOFILE;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DOS_ENOPATH;
    case EMFILE:
    case ENFILE:
        return DOS_ETOOMANY;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
        return DOS_EACCESS;
    case EBADF:
        return DOS_EHANDLE;
    case ENOMEM:
        return DOS_ENOMEM;
    case EINVAL:
    case ESPIPE:
        return DOS_EINVAL_FUNCTION;
    case ENODEV:
    case ENXIO:
        return DOS_EDRIVE;
    case EXDEV:
        return DOS_EDEVICE;
    case EROFS:
        return DOS_EWRITE_PROTECT;
    case EAGAIN:
    case EDEADLK:
        return DOS_ELOCK;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DOS_EDISK_FULL;
    case EEXIST:
        return DOS_EEXISTS;
    case EIO:
        return DOS_EGENERAL;
    default:
        return DOS_EGENERAL;
    }
}
