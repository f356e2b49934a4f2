#include "editor/files_search.h"

#include "editor/tab_lists.h"
#include "platform/file_io.h"
#include "platform/folder_walk.h"
#include "platform/path_resolver.h"
#include "platform/text_codec.h"

#include <QFileInfo>

namespace vx {

namespace {

QString folderOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString nameOfPath(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

QString searchFileHeading(const QString& fileName, int count, const SearchLangFn& lang)
{
    return lang(LineSearchFile) + QStringLiteral(": \"") + fileName + QStringLiteral("\". (") +
           QString::number(count) + u')';
}

QString searchFolderHeading(const QString& folder, const SearchLangFn& lang)
{
    return lang(LineSearchFolder) + QStringLiteral(": \"") + folder + QStringLiteral("\".");
}

QString searchMatchLine(int line, const QString& lineText, const SearchLangFn& lang)
{
    return u'(' + lang(LineSearchLine) + u' ' + QString::number(line) + QStringLiteral(") ") + lineText;
}

QString searchSummaryLine(int minutes, int seconds, int found, int searched, const SearchLangFn& lang)
{
    return lang(859) + u' ' + QString::number(minutes) + lang(593) + u' ' + QString::number(seconds) + lang(594) +
           QStringLiteral(". ") + lang(860) + u' ' + QString::number(found) + u' ' + lang(861) + u' ' +
           QString::number(searched) + u' ' + lang(862) + u'.';
}

void writeSearchBlock(const QString& fileNamePath, const QList<LineMatch>& matches, const SearchResultSink& sink,
                      const SearchLangFn& lang)
{
    if (matches.isEmpty())
        return;
    sink.addVoid(searchFileHeading(nameOfPath(fileNamePath), int(matches.size()), lang));
    sink.addVoid(searchFolderHeading(folderOfPath(fileNamePath), lang));
    for (const LineMatch& m : matches)
        sink.addLine(searchMatchLine(m.Line, m.LineText, lang), m.Line, fileNamePath);
}

FilesSearchTotals searchOpenedTabs(const QList<OpenedTabText>& tabs, const FilesSearchRequest& request,
                                   const FilesSearchHooks& hooks, const SearchResultSink& sink,
                                   const SearchLangFn& lang)
{
    FilesSearchTotals totals;
    if (request.Pattern.isEmpty())
        return totals;
    const TextSearch search(request.Pattern, request.Options.forWholeTexts());
    const int count = int(tabs.size());
    for (int i = 0; i < count; ++i) {
        const OpenedTabText& tab = tabs.at(i);
        if (hooks.beforeFile)
            hooks.beforeFile({i + 1, count, tab.FileName, tab.FilePath});
        if (request.OnlyDFiles && !hasScriptExtension(tab.FileName))
            continue;
        ++totals.Searched;
        const WholeTextRun run = search.runOverText(tab.Text, nullptr);
        writeSearchBlock(tab.FilePath + tab.FileName, run.Matches, sink, lang);
        totals.Found += int(run.Matches.size());
        if (hooks.afterFile)
            hooks.afterFile();
    }
    return totals;
}

QStringList filesOfSearchFolder(const QString& folder, bool subFolders, bool onlyDFiles)
{
    FolderWalkOptions options;
    options.SubFolders = subFolders;
    options.FollowFolderLinks = false;
    std::function<bool(const QString&)> accept;
    if (onlyDFiles)
        accept = hasScriptExtension;
    return listFolderFiles(toProgramPath(folder), options, accept);
}

bool looksBinary(const QByteArray& bytes)
{
    // UTF-16 and UTF-32 texts hold zero bytes; with their mark they are text.
    for (TextEncodingKind kind : {TextEncodingKind::Utf16LE, TextEncodingKind::Utf16BE, TextEncodingKind::Utf32BE}) {
        if (bytes.startsWith(byteOrderMark(kind)))
            return false;
    }
    return bytes.left(8192).contains('\0');
}

std::optional<QByteArray> encodeAsRead(const QString& text, const QByteArray& original, const QByteArray& ansiCodePage)
{
    const DecodedText read = decodeText(original, ansiCodePage);
    const DetectedEncoding& enc = read.encoding;
    if (enc.kind == TextEncodingKind::Utf8 && !enc.bom && isAscii(original)) {
        EncodedText ansi = encodeText(text, ansiCodePage);
        if (ansi.lossless())
            return ansi.bytes;
    }
    EncodedText encoded = encodeText(text, enc.converterName());
    if (!encoded.lossless())
        return std::nullopt;
    if (enc.bom)
        encoded.bytes.prepend(byteOrderMark(enc.kind));
    return encoded.bytes;
}

FilesSearchTotals searchFolder(const QString& folder, const FilesSearchRequest& request, const FilesSearchHooks& hooks,
                               const SearchResultSink& sink, const SearchLangFn& lang)
{
    FilesSearchTotals totals;
    if (request.Pattern.isEmpty())
        return totals;
    const TextSearch search(request.Pattern, request.Options.forWholeTexts());
    const QStringList files = filesOfSearchFolder(folder, request.SubFolders, request.OnlyDFiles);
    totals.Searched = int(files.size());
    const int count = int(files.size());
    for (int i = 0; i < count; ++i) {
        const QString& path = files.at(i);
        if (hooks.beforeFile)
            hooks.beforeFile({i + 1, count, nameOfPath(path), folderOfPath(path)});
        const QFileInfo info(path);
        if (info.isFile()) {
            const ReadResult read = readWholeFile(path);
            if (!read.ok) {
                totals.Finished = false;
                totals.Error = path + u'\n' + read.error;
                return totals;
            }
            if (!(request.Replace && looksBinary(read.bytes))) {
                const DecodedText decoded = decodeText(read.bytes, request.AnsiCodePage);
                const WholeTextRun run =
                    search.runOverText(decoded.text, request.Replace ? &request.Replacement : nullptr);
                bool listed = true;
                if (request.Replace && !run.Matches.isEmpty()) {
                    const std::optional<QByteArray> bytes = encodeAsRead(run.Text, read.bytes, request.AnsiCodePage);
                    if (!bytes) {
                        listed = false;
                        sink.addVoid(lang(LineNotWrittenEncoding) + QStringLiteral(": \"") + path +
                                     QStringLiteral("\"."));
                    } else if (*bytes != read.bytes) {
                        const QString error = writeFileAtomically(path, *bytes);
                        if (!error.isEmpty()) {
                            totals.Finished = false;
                            totals.Error = path + u'\n' + error;
                            return totals;
                        }
                        ++totals.Written;
                    }
                }
                if (listed) {
                    writeSearchBlock(path, run.Matches, sink, lang);
                    totals.Found += int(run.Matches.size());
                }
            }
        }
        if (hooks.afterFile)
            hooks.afterFile();
    }
    return totals;
}

// --- folder history ---

QStringList parseSearchFolderHistory(const QString& text)
{
    QStringList out;
    for (const QString& line : listFileLines(text)) {
        if (!line.isEmpty())
            out.append(line);
    }
    return out;
}

QStringList searchFolderHistoryAdded(QStringList history, const QString& folder)
{
    history.prepend(folder);
    while (history.size() > SearchFolderHistoryCapacity)
        history.removeLast();
    return history;
}

QByteArray encodeSearchFolderHistory(const QStringList& history)
{
    return encodeListFile(history);
}

QStringList searchFolderDropDown(const QStringList& history, const QString& gothic2, const QString& gothic1,
                                 const std::function<bool(const QString&)>& isFolder)
{
    QStringList list;
    for (QString game : {gothic2, gothic1}) {
        game = toProgramPath(game);
        while (game.size() > 1 && game.endsWith(u'/'))
            game.chop(1);
        if (game.isEmpty() || !isFolder(game))
            continue;
        list.append(game);
        list.append(resolveCaseInsensitive(game, QStringLiteral("_work/Data/Scripts")));
        list.append(resolveCaseInsensitive(game, QStringLiteral("_work/Data/Scripts/Content/Story")));
    }
    for (const QString& entry : history) {
        if (entry.size() >= 5 && !list.contains(entry) && isFolder(entry))
            list.append(entry);
    }
    return list;
}

}  // namespace vx
