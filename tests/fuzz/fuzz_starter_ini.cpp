// Any mod INI shown by the Gothic Starter is read without a crash: at most three web links,
// each opened only as an http(s) address; a description link names a file inside the game
// folder or nothing, whatever ".." or links it holds; the description's RTF becomes a line
// for each paragraph mark.
#include "gamefiles/gothic_starter.h"
#include "gamefiles/mod_ini.h"
#include "gamefiles/rtf_description.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A game folder with a mod INI's folder, a file inside, and a file and a link outside it.
struct Game {
    QTemporaryDir dir;
    QString game;
    QString system;
    Game()
    {
        game = dir.filePath(QStringLiteral("Gothic"));
        system = game + QStringLiteral("/System");
        QDir().mkpath(system);
        QDir().mkpath(game + QStringLiteral("/Data"));
        for (const QString& f : QStringList{system + QStringLiteral("/Desc.rtf"),
                                            game + QStringLiteral("/Data/Inside.txt"),
                                            dir.filePath(QStringLiteral("Outside.txt"))}) {
            QFile file(f);
            if (file.open(QIODevice::WriteOnly))
                file.write("{\\rtf1 text}");
        }
        QFile::link(dir.filePath(QStringLiteral("Outside.txt")), system + QStringLiteral("/Away.rtf"));
        QFile::link(dir.path(), system + QStringLiteral("/Up"));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Game g;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QStringList links = vx::splitWebLinks(vx::modIniValue(text, u"Webpage"));
    if (links.size() > 3)
        std::abort();
    for (const QString& link : links) {
        const QString opened = vx::openableWebLink(link);
        if (!opened.isEmpty() && !opened.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
            !opened.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            std::abort();
    }
    (void)vx::iconFileOfValue(vx::modIniValue(text, u"Icon"));
    (void)vx::modIniValue(text, u"Title");

    const QString description = vx::modIniValue(text, u"Description");
    for (const QString& value : QStringList{description, text.left(200)}) {
        const QString target = vx::descriptionLinkTarget(value, g.system, g.game);
        if (!target.isEmpty() && !target.startsWith(QFileInfo(g.game).canonicalFilePath() + u'/'))
            std::abort();
    }
    // A linked description is a whole file: line breaks and all.
    for (const QString& rtf : QStringList{description, text}) {
        const vx::PlainDescription plain = vx::rtfToPlain(rtf);
        if (plain.lines.size() > rtf.count(QLatin1String("\\par"), Qt::CaseInsensitive) + 1)
            std::abort();
    }
    return 0;
}
