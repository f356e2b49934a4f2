// Any text read as the tab list, the reopen list or a project file is read without a crash:
// only absolute paths without line breaks are taken, the reopen list holds at most ten, and
// each list written back reads the same.
#include "editor/project_list.h"
#include "editor/tab_lists.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    const vx::TabListFile tabs = vx::parseTabList(text);
    for (const QString& p : tabs.listed)
        if (!vx::isListablePath(p))
            std::abort();
    const vx::TabListFile tabsAgain =
        vx::parseTabList(QString::fromUtf8(vx::encodeTabList(tabs.listed, tabs.active, tabs.openedAsText)));
    if (tabsAgain.listed != tabs.listed)
        std::abort();
    // The stamps of files opened as text come back as they were written.
    if (tabsAgain.openedAsText.keys() != tabs.openedAsText.keys())
        std::abort();
    for (auto it = tabs.openedAsText.cbegin(); it != tabs.openedAsText.cend(); ++it) {
        const vx::DiskStamp again = tabsAgain.openedAsText.value(it.key());
        if (again.size != it->size || again.hash != it->hash)
            std::abort();
    }
    const int page = vx::restoredActivePage(tabs, tabs.listed);
    if (page < 0 || (page > 0 && page >= tabs.listed.size()))
        std::abort();

    const QStringList reopen = vx::parseReopenList(text);
    if (reopen.size() > vx::ReopenCapacity)
        std::abort();
    for (const QString& p : reopen)
        if (!vx::isListablePath(p))
            std::abort();
    if (vx::parseReopenList(QString::fromUtf8(vx::encodeReopenList(reopen))) != reopen)
        std::abort();

    // A project file is read from disk, in any encoding; one temporary folder serves every input.
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fuzz.qrx"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 0;
    }
    vx::ProjectList project;
    if (project.open(file).isEmpty()) {
        if (project.changed() || project.project() != file)
            std::abort();
        for (const QString& line : project.lines())
            if (line.contains(u'\n') || line.contains(u'\r'))
                std::abort();
        // The list as the project window shows it and takes it back: the same members.
        vx::ProjectList copy;
        copy.setText(project.text());
        QStringList before = project.lines(), after = copy.lines();
        before.removeAll(QString());
        after.removeAll(QString());
        if (before != after)
            std::abort();
    }
    return 0;
}
