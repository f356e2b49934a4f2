// Any reply read as a version text gives a whole version or none: the three numbers of a
// release (and of a candidate) are either all read or all 0.
#include "app/online_versions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool isNone(const vx::TVersion& v) { return v == vx::TVersion{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const vx::VersionTextRead three = vx::parseVersionText(body, 3);
    const vx::VersionTextRead six = vx::parseVersionText(body, 6);
    if (!isNone(three.candidate))
        std::abort();
    // The six-line reader reads the same release when it reads anything.
    if ((!isNone(six.release) || !isNone(six.candidate)) && !(six.release == three.release))
        std::abort();
    (void)vx::newVersionPair(three.release, six.candidate);
    (void)vx::updateMenuCaption(six.release);
    return 0;
}
