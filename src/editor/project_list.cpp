/*
 * Holds a project's member paths in memory, with the project file, the file it last read or wrote,
 * and whether the list differs from what was saved. The editing calls set the changed flag only
 * when the list really changes. A successful open or saveAs sets both paths and clears the flag. A
 * failed read, folder creation or write returns before any member is touched, so the project stays
 * as it was. The written path lets a caller ask before a save replaces a file this project did not
 * produce.
 */
#include "editor/project_list.h"

#include "editor/folder_tree.h"
#include "editor/tab_lists.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

QString ProjectList::safeFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // Control characters and those Windows forbids in names become "_": "a:b?" gives "a_b_".
        const bool forbidden = c.unicode() < 32 || QStringLiteral("<>:\"/\\|?*").contains(c);
        out += forbidden ? u'_' : c;
    }
    // Windows drops trailing blanks and dots from names; keep what is written what is read.
    while (!out.isEmpty() && (out.back() == u' ' || out.back() == u'.'))
        out.chop(1);
    // Trimming also drops leading blanks; a name of only dots, such as "..", ends empty and
    // becomes "Project".
    out = out.trimmed();
    return out.isEmpty() ? QStringLiteral("Project") : out;
}

void ProjectList::setText(const QString& text)
{
    const QStringList lines = listFileLines(text);
    // The lines are compared, so an edit that leaves every line as it was keeps the project
    // unchanged.
    if (lines == lines_)
        return;
    lines_ = lines;
    changed_ = true;
}

bool ProjectList::add(const QString& path)
{
    if (!isOpen() || isMember(path))
        return false;
    lines_.append(path);
    changed_ = true;
    return true;
}

void ProjectList::clear()
{
    if (lines_.isEmpty())
        return;
    lines_.clear();
    changed_ = true;
}

void ProjectList::newProject(const QString& projectsFolder, const QString& defaultName)
{
    QString folder = projectsFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    project_ = folder + safeFileName(defaultName) + FileExtProject;
    // With written_ cleared, any existing file of the new name counts as foreign at the first
    // save.
    written_.clear();
    lines_.clear();
    changed_ = true;
}

QString ProjectList::open(const QString& file)
{
    const ReadResult raw = readWholeFile(file);
    if (!raw.ok)
        return raw.error;
    // Project files are written as UTF-8; older ones in a code page read as the Windows one.
    const DecodedText decoded = decodeText(raw.bytes, QByteArrayLiteral("windows-1252"));
    project_ = file;
    written_ = file;
    lines_ = listFileLines(decoded.text);
    changed_ = false;
    return {};
}

bool ProjectList::wouldReplaceForeignFile(const QString& file) const
{
    return file != written_ && entryExists(file);
}

QString ProjectList::saveAs(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("the folder %1 could not be created").arg(folder);
    const QString error = writeFileAtomically(file, encodeListFile(lines_));
    if (!error.isEmpty())
        return error;
    project_ = file;
    written_ = file;
    changed_ = false;
    return {};
}

void ProjectList::close()
{
    project_.clear();
    written_.clear();
    changed_ = false;
}

QStringList ProjectList::existingMembers() const
{
    QStringList out;
    for (const QString& line : lines_) {
        if (!line.isEmpty() && QFileInfo(line).isFile())
            out.append(line);
    }
    return out;
}

}  // namespace vx
