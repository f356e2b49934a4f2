/*
 * Rejects new-file names that could lead out of the program folder, and builds a default name that
 * passes that check.
 */
#include "editor/new_file_name.h"

namespace vx {

bool isPlainNewFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String(".."));
}

QString defaultNewFileName(const QString& languageText)
{
    const QString name = languageText + QStringLiteral(".d");
    // A language text such as "a/b" gives "a/b.d", which fails, so the name is "NewFile.d".
    return isPlainNewFileName(name) ? name : QStringLiteral("NewFile.d");
}

}  // namespace vx
