#pragma once
// The icon of a Windows program (.exe, .dll): the first icon group among the program's
// resources, turned into the bytes of an .ico file that the picture readers understand.
// Every size and offset is checked against the file before it is used, so that a damaged or
// hostile program file gives no icon rather than a wrong read.

#include <QByteArray>

namespace vx {

// The .ico file of the program's first icon group, holding that group's largest image
// (the deepest colour among equal sizes); empty when the file is no Windows program, holds
// no icon, or is damaged anywhere along the way.
QByteArray programIconFile(const QByteArray& program);

}  // namespace vx
