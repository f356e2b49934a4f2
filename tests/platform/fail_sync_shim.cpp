// Loaded into a test's helper program (LD_PRELOAD) to make the system itself refuse the calls
// that bring a file to the disk, as a failing disk would: VX_FAIL_CALL names the call (fsync,
// fdatasync or sync_file_range), VX_FAIL_ERRNO the error number it gives (EIO without one).
// Only some of them fail with VX_FAIL_ONLY ("file" or "folder": what the call is made on) and
// VX_FAIL_PATH (a part of the path of the file or folder). VX_NO_HARD_LINKS makes every link()
// fail with EPERM, as on a file system without hard links. Every other call goes to the system
// as it is.

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Call>
Call systemCall(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

// Whether the call on `fd` is one to refuse.
bool meant(int fd)
{
    if (const char* only = std::getenv("VX_FAIL_ONLY"); only && *only) {
        struct stat st {};
        if (fstat(fd, &st) != 0)
            return false;
        const bool folder = S_ISDIR(st.st_mode);
        if (folder != (std::strcmp(only, "folder") == 0))
            return false;
    }
    if (const char* part = std::getenv("VX_FAIL_PATH"); part && *part) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char path[4096];
        const ssize_t n = systemCall<ssize_t (*)(const char*, char*, size_t)>("readlink")(link, path, sizeof path - 1);
        if (n <= 0)
            return false;
        path[n] = '\0';
        if (!std::strstr(path, part))
            return false;
    }
    return true;
}

bool refused(const char* call, int fd)
{
    const char* which = std::getenv("VX_FAIL_CALL");
    if (!which || std::strcmp(which, call) != 0 || !meant(fd))
        return false;
    const char* number = std::getenv("VX_FAIL_ERRNO");
    errno = number ? std::atoi(number) : EIO;
    return true;
}

}  // namespace

// Declared here as the C library has them, without its headers (whose declarations carry
// attributes of their own).
extern "C" {

int fsync(int fd)
{
    if (refused("fsync", fd))
        return -1;
    return systemCall<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    if (refused("fdatasync", fd))
        return -1;
    return systemCall<int (*)(int)>("fdatasync")(fd);
}

int sync_file_range(int fd, long offset, long count, unsigned int flags)
{
    if (refused("sync_file_range", fd))
        return -1;
    return systemCall<int (*)(int, long, long, unsigned int)>("sync_file_range")(fd, offset, count, flags);
}

int link(const char* from, const char* to)
{
    if (const char* none = std::getenv("VX_NO_HARD_LINKS"); none && *none) {
        errno = EPERM;
        return -1;
    }
    return systemCall<int (*)(const char*, const char*)>("link")(from, to);
}

}  // extern "C"
