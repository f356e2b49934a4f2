#pragma once
// A project: a named list of files, one full path per line, kept in a project file
// (saves/projects/*.qrx). A file belongs to the project when a line equals its full path
// exactly (letter case, slashes and blanks count). One project is open at a time.

#include <QString>
#include <QStringList>

namespace vx {

inline const QString FolderProjects = QStringLiteral("projects/");  // below saves/
inline const QString FileExtProject = QStringLiteral(".qrx");

class ProjectList {
public:
    // The project file; empty when no project is open.
    QString project() const { return project_; }
    bool isOpen() const { return !project_.isEmpty(); }
    // The list differs from the saved file (or was never saved).
    bool changed() const { return changed_; }
    void setChanged(bool changed) { changed_ = changed; }

    // The list as text, one member per line ("\n" between lines); and its lines.
    QString text() const { return lines_.join(u'\n'); }
    const QStringList& lines() const { return lines_; }
    // Takes an edited text (line breaks of any kind); marks the project changed when it differs.
    void setText(const QString& text);

    bool isMember(const QString& path) const { return lines_.contains(path); }
    // Appends a path when a project is open and the path is not a member yet; true when added.
    bool add(const QString& path);
    void clear();

    // A new project under `defaultName` (a language text, made safe as a file name) in
    // `projectsFolder`: empty list, changed, not yet written. Its first save asks before it
    // replaces a file of that name.
    void newProject(const QString& projectsFolder, const QString& defaultName);
    // Reads a project file (any text encoding); on success it becomes the open project,
    // unchanged. Empty on success, else the reason (the open project stays as it was).
    QString open(const QString& file);
    // Writes the list to `file` (its folder is created when missing); on success that file is
    // the project and the list is unchanged. Empty on success, else the reason.
    QString saveAs(const QString& file);
    // True when saving to `file` would replace a file this project never wrote.
    bool wouldReplaceForeignFile(const QString& file) const;
    // Closes the project; the list stays as it is.
    void close();

    // The members that exist as files, in list order.
    QStringList existingMembers() const;

    // A name that is safe as a file name on every system: characters that no file name may
    // hold become "_", and an empty result becomes "Project".
    static QString safeFileName(const QString& name);

private:
    QString project_;
    QString written_;  // the file this project last read or wrote
    QStringList lines_;
    bool changed_ = false;
};

}  // namespace vx
