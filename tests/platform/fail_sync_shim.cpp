// Loaded into a test's helper program (LD_PRELOAD) to make the system itself refuse the calls
// that bring a file to the disk, as a failing disk would: VX_FAIL_CALL names the call (fsync,
// fdatasync or sync_file_range), VX_FAIL_ERRNO the error number it gives (EIO without one).
// Every other call goes to the system as it is.

#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool refused(const char* call)
{
    const char* which = std::getenv("VX_FAIL_CALL");
    if (!which || std::strcmp(which, call) != 0)
        return false;
    const char* number = std::getenv("VX_FAIL_ERRNO");
    errno = number ? std::atoi(number) : EIO;
    return true;
}

template <typename Call>
Call systemCall(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Declared here as the C library has them, without its headers (whose declarations carry
// attributes of their own).
extern "C" {

int fsync(int fd)
{
    if (refused("fsync"))
        return -1;
    return systemCall<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    if (refused("fdatasync"))
        return -1;
    return systemCall<int (*)(int)>("fdatasync")(fd);
}

int sync_file_range(int fd, long offset, long count, unsigned int flags)
{
    if (refused("sync_file_range"))
        return -1;
    return systemCall<int (*)(int, long, long, unsigned int)>("sync_file_range")(fd, offset, count, flags);
}

}  // extern "C"
