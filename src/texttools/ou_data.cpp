/*
 * Defines the run-long OU lists and the upper-case key used for name comparisons.
 */
#include "texttools/ou_data.h"

#include "editor/text_case.h"

namespace vx {

TOUData OUData;
TAudioFiles AudioFiles;
TProblems Problems;

QString ouNameKey(const QString& name)
{
    return AsciiUpperCase(name);
}

}  // namespace vx
