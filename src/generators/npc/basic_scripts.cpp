/*
 * Maps a script type to its library archive and code page, and installs the script packet into an
 * unpacked script tree. ApplyInsertions places texts at line and column positions using the file's
 * own line breaks. planPatch wraps it with reading, a byte-exact round-trip check and re-encoding,
 * so a patch is fully decided before any write. PatchFile writes one planned patch. InstallPacket
 * plans every copy and every patch first, then writes them in order and, on the first failed
 * write, puts back what it had written and removes the folders it made.
 */
#include "generators/npc/basic_scripts.h"

#include "app/app_paths.h"
#include "platform/file_io.h"
#include "platform/path_resolver.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

namespace {

// Splits a type into the column and row of the 5-row grid: type 17 gives (17 - 1) / 5 = 3 and (17
// - 1) % 5 = 1.
int column(int Type) { return (Type - 1) / 5; }
int row(int Type) { return (Type - 1) % 5; }

// The line breaks a text uses: CR LF when it has one, else LF.
QString lineBreakOf(const QString& Text)
{
    // A text with no LF at all, such as an empty text, gets CR LF. "a\nb" gets LF, and "a\r\nb\n"
    // gets CR LF because one CR LF is enough.
    return Text.contains(QLatin1String("\r\n")) || !Text.contains(QLatin1Char('\n')) ? QStringLiteral("\r\n")
                                                                                        : QStringLiteral("\n");
}

// Where column Column of line Line starts; -1 when the text has no such place.
qsizetype offsetOf(const QString& Text, int Line, int Column)
{
    // Both are counted from 1, so 0 or less has no place.
    if (Line < 1 || Column < 1)
        return -1;
    qsizetype start = 0;
    // Skips Line - 1 breaks. A lone LF, a lone CR and a CR LF pair each end one line, so the
    // nearer of the next LF and the next CR marks the end.
    for (int l = 1; l < Line; ++l) {
        const qsizetype br = Text.indexOf(QLatin1Char('\n'), start);
        const qsizetype cr = Text.indexOf(QLatin1Char('\r'), start);
        qsizetype end = br < 0 ? cr : (cr < 0 ? br : qMin(br, cr));
        if (end < 0)
            return -1;
        // A CR directly followed by LF is stepped over as one break of two characters.
        start = end + ((Text.at(end) == QLatin1Char('\r') && end + 1 < Text.size() && Text.at(end + 1) == QLatin1Char('\n')) ? 2 : 1);
    }
    qsizetype lineEnd = start;
    while (lineEnd < Text.size() && Text.at(lineEnd) != QLatin1Char('\n') && Text.at(lineEnd) != QLatin1Char('\r'))
        ++lineEnd;
    if (Column - 1 > lineEnd - start)
        return -1;
    return start + Column - 1;
}

// Turns CR LF and lone CR into LF, so the already-there check in ApplyInsertions can match
// insertion texts, which use LF, against a file with any break kind.
QString normalised(QString Text)
{
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Text;
}

// Drops only LF at either end; the breaks inside the text stay.
QString trimmedBreaks(QString Text)
{
    while (Text.startsWith(QLatin1Char('\n')))
        Text.remove(0, 1);
    while (Text.endsWith(QLatin1Char('\n')))
        Text.chop(1);
    return Text;
}

}  // namespace

bool IsScriptsTypeOffered(int Type)
{
    // Listed case by case: types 1 to 4 of Gothic 1, and 12, 13, 16, 17 and 19 of Gothic 2. Every
    // other number answers false.
    switch (Type) {
    case 1: case 2: case 3: case 4: case 12: case 13: case 16: case 17: case 19:
        return true;
    default:
        return false;
    }
}

// Only the lower bound is tested: any number above 10 answers true.
bool IsGothic2ScriptsType(int Type) { return Type > 10; }

QString ScriptsArchivePath(const QString& ProgramFolder, int Type)
{
    static const char* const languages[] = {"ENG", "DEU", "CZE", "POL", "RUS"};
    // Columns 0 and 2 take the extended folder and 1 and 3 the stand-alone one, while columns 0
    // and 1 are G1. The row indexes languages, so Type must lie in 1 to 25 for the index to stay
    // inside the array.
    const int c = column(Type);
    const QString folder = (c == 0 || c == 2) ? FolderScriptsExt : FolderScriptsAlone;
    const QString game = c < 2 ? QStringLiteral("G1") : QStringLiteral("G2");
    return ProgramFolder + FolderLibrary + folder + game + QLatin1String(languages[row(Type)]) + QStringLiteral(".7z");
}

QString PacketFolder(const QString& ProgramFolder)
{
    return ProgramFolder + FolderLibrary + FolderScriptsPackets + FolderPacketQuolvinder;
}

QByteArray ScriptsCodePage(int Type)
{
    // Rows 2 and 3 share windows-1250, row 4 takes windows-1251, and rows 0 and 1 fall to
    // windows-1252. For example, type 14 is row 3 and gets windows-1250.
    switch (row(Type)) {
    case 2: case 3: return QByteArrayLiteral("windows-1250");
    case 4: return QByteArrayLiteral("windows-1251");
    default: return QByteArrayLiteral("windows-1252");
    }
}

QList<FilePatch> PacketPatches(int Type)
{
    const QString srcLine = QStringLiteral("STORY\\MyFunctions.d\n");
    const QString text = QStringLiteral("const string PRINT_LearnHP1 = \"HP + 1\";\n"
                                        "const string PRINT_LearnHP5 = \"HP + 5\";\n\n");
    const QString cost = QStringLiteral("  // ------ Kosten f\u00FCr HITPOINTS MAX ------\n"
                                        "  if (attribut == ATR_HITPOINTS_MAX)\n"
                                        "  {\n"
                                        "    if (oth.attribute[ATR_HITPOINTS] >= 120)       { kosten = (5); }\n"
                                        "      else if (oth.attribute[ATR_HITPOINTS] >= 90) { kosten = (4); }\n"
                                        "      else if (oth.attribute[ATR_HITPOINTS] >= 60) { kosten = (3); }\n"
                                        "      else if (oth.attribute[ATR_HITPOINTS] >= 30) { kosten = (2); }\n"
                                        "      else                                         { kosten = (1); };\n"
                                        "  };\n"
                                        "\n");
    const QString teach1 =
        QStringLiteral("\n  else if (attrib == ATR_HITPOINTS_MAX) { realAttribute = oth.attribute[ATR_HITPOINTS_MAX]; }");
    const QString teach2 = QStringLiteral(" && (attrib!=ATR_HITPOINTS_MAX)");

    const int srcAt = Type == 12 ? 302 : Type == 13 ? 1261 : Type == 19 ? 294 : 352;
    const int costAt = Type == 12 ? 41 : (Type == 13 || Type == 16 || Type == 19) ? 75 : 352;
    const QList<Insertion> teach = Type == 13 ? QList<Insertion>{{24, 3, teach1}, {8, 87, teach2}}
                                              : QList<Insertion>{{31, 83, teach1}, {21, 80, teach2}};
    return {
        {QStringLiteral("Content/Gothic.src"), {{srcAt, 1, srcLine}}},
        {QStringLiteral("Content/Story/Text.d"), {{891, 1, text}}},
        {QStringLiteral("Content/Story/B_Story/B_GetLearnCostAttribute.d"), {{costAt, 1, cost}}},
        {QStringLiteral("Content/Story/B_Story/B_TeachAttributePoints.d"), teach},
    };
}

const QList<PacketCopy>& PacketCopies()
{
    // Built once, on the first call; the returned reference stays valid for the rest of the
    // program.
    static const QList<PacketCopy> c{
        {QStringLiteral("Myfunctions.d"), QStringLiteral("Content/Story/Myfunctions.d")},
        {QStringLiteral("myspawn.d"), QStringLiteral("Content/Story/NPC/myspawn.d")},
    };
    return c;
}

PatchedText ApplyInsertions(const QString& Text, const QList<Insertion>& Insertions)
{
    PatchedText out;
    out.Text = Text;
    const QString br = lineBreakOf(Text);
    // Insertions act on out.Text, so each one sees the earlier ones already in place, and its line
    // number counts the lines they added.
    for (int i = 0; i < Insertions.size(); ++i) {
        const Insertion& ins = Insertions.at(i);
        const QString core = trimmedBreaks(ins.Text);
        // The check compares without the outer breaks and with every break as LF, so a text
        // inserted before in either break kind is recognised. A text made only of breaks has an
        // empty core and is always inserted.
        if (!core.isEmpty() && normalised(out.Text).contains(core)) {
            ++out.AlreadyThere;
            continue;
        }
        const qsizetype at = offsetOf(out.Text, ins.Line, ins.Column);
        // One bad place undoes the insertions made so far: the original text comes back with
        // Inserted 0, while AlreadyThere keeps its count.
        if (at < 0) {
            out.BadPlace = i;
            out.Text = Text;
            out.Inserted = 0;
            return out;
        }
        QString what = ins.Text;
        what.replace(QLatin1Char('\n'), br);
        out.Text.insert(at, what);
        ++out.Inserted;
    }
    return out;
}

namespace {

// A patch worked out in full before anything is written: how it ends and, when it changes
// the file, the file's new bytes.
struct PlannedPatch {
    PatchOutcome Outcome;
    QByteArray Bytes;
};

PlannedPatch planPatch(const QString& Path, const FilePatch& Patch, const QByteArray& CodePage)
{
    // Outcome starts as Patched, and Bytes is set only on that path; every other outcome leaves
    // Bytes empty.
    PlannedPatch plan;
    PatchOutcome& o = plan.Outcome;
    const ReadResult r = readWholeFile(Path);
    if (!r.ok) {
        o.What = PatchOutcome::CannotRead;
        o.Reason = r.error;
        return plan;
    }
    DecodedText d = decodeText(r.bytes, CodePage);
    d.encoding = encodingReadIn(d.encoding, isAscii(r.bytes), CodePage);
    const QByteArray mark = d.encoding.bom ? byteOrderMark(d.encoding.kind) : QByteArray();
    // Re-encoding the decoded text must give back exactly the bytes read, mark included. Any
    // difference means writing the patched text would also alter untouched bytes, so the file is
    // reported Damaged and left alone.
    if (mark + encodeText(d.text, d.encoding.converterName()).bytes != r.bytes) {
        o.What = PatchOutcome::Damaged;
        return plan;
    }
    const PatchedText p = ApplyInsertions(d.text, Patch.Insertions);
    if (!p.ok()) {
        const Insertion& bad = Patch.Insertions.at(p.BadPlace);
        o.What = PatchOutcome::BadPlace;
        o.Reason = QStringLiteral("%1:%2").arg(bad.Line).arg(bad.Column);
        return plan;
    }
    // When nothing was inserted, because every text was already there or the list is empty, the
    // file counts as already patched and no write follows.
    if (p.Inserted == 0) {
        o.What = PatchOutcome::AlreadyPatched;
        return plan;
    }
    const EncodedText e = encodeText(p.Text, d.encoding.converterName());
    // A character the file's encoding cannot hold stops the patch as Unencodable before anything
    // is written.
    if (!e.lossless()) {
        o.What = PatchOutcome::Unencodable;
        return plan;
    }
    // The mark read from the file is put back in front, so a file with a byte-order mark keeps it.
    plan.Bytes = mark + e.bytes;
    return plan;
}

}  // namespace

PatchOutcome PatchFile(const QString& Path, const FilePatch& Patch, const QByteArray& CodePage)
{
    PlannedPatch plan = planPatch(Path, Patch, CodePage);
    if (plan.Outcome.What != PatchOutcome::Patched)
        return plan.Outcome;
    // Only a Patched plan reaches the write. writeFileAtomically answers an empty text on success.
    const QString error = writeFileAtomically(Path, plan.Bytes);
    if (!error.isEmpty()) {
        plan.Outcome.What = PatchOutcome::CannotWrite;
        plan.Outcome.Reason = error;
    }
    return plan.Outcome;
}

PacketInstall InstallPacket(const QString& PacketFolder, const QString& Destination, int Type)
{
    PacketInstall r;
    struct Write {
        QString Path;
        QByteArray Bytes;
    };
    QList<Write> writes;

    // Everything is read and worked out first: a file that cannot be read, a place that does
    // not exist or a text the script's encoding cannot hold stops the install before any
    // file is touched.
    for (const PacketCopy& copy : PacketCopies()) {
        // Names are resolved case-insensitively in both trees, and the copies enter writes before
        // the patched scripts.
        const QString from = resolveCaseInsensitive(PacketFolder, copy.From);
        const ReadResult read = readWholeFile(from);
        if (!read.ok) {
            r.Failed = PacketInstall::CopyFailed;
            r.File = from;
            r.CopyError = read.error;
            return r;
        }
        writes.append({resolveCaseInsensitive(Destination, copy.To), read.bytes});
    }
    for (const FilePatch& patch : PacketPatches(Type)) {
        const QString path = resolveCaseInsensitive(Destination, patch.File);
        const PlannedPatch plan = planPatch(path, patch, ScriptsCodePage(Type));
        // An already patched script is recorded and adds no write. Any outcome other than Patched
        // ends the install before the first write.
        if (plan.Outcome.What == PatchOutcome::AlreadyPatched) {
            r.AlreadyPatched.append(patch.File);
        } else if (plan.Outcome.What != PatchOutcome::Patched) {
            r.Failed = PacketInstall::PatchFailed;
            r.File = path;
            r.Patch = plan.Outcome;
            return r;
        }
        if (!plan.Bytes.isEmpty())
            writes.append({path, plan.Bytes});
    }

    // Then written; when a write fails, the files written before it are put back and the
    // folders made for them removed again.
    struct Before {
        QString Path;
        bool Existed = false;
        QByteArray Bytes;
    };
    QList<Before> written;
    QStringList madeFolders;  // in the order they were made
    for (const Write& w : writes) {
        // Records whether the file existed and its old bytes, which the rollback below writes
        // back.
        Before before{w.Path, false, {}};
        QString error;
        if (QFileInfo(w.Path).isFile()) {
            // A file that cannot be read could not be put back: it is not written over.
            const ReadResult old = readWholeFile(w.Path);
            before.Existed = true;
            before.Bytes = old.bytes;
            error = old.error;
        }
        QStringList missing;
        // Walks up from the file's folder to the first existing one, prepending each missing
        // folder so they are made outermost first. For Content/Story/NPC/myspawn.d with only NPC
        // missing, missing holds just the NPC folder. An earlier read error skips the walk.
        for (QString f = QFileInfo(w.Path).absolutePath(); error.isEmpty() && !QFileInfo::exists(f);
             f = QFileInfo(f).absolutePath())
            missing.prepend(f);
        for (const QString& f : missing) {
            if (!QDir().mkdir(f)) {
                error = QStringLiteral("cannot create the folder");
                break;
            }
            madeFolders.append(f);
        }
        if (error.isEmpty())
            error = writeFileAtomically(w.Path, w.Bytes);
        if (!error.isEmpty()) {
            r.Failed = PacketInstall::WriteFailed;
            r.File = w.Path;
            r.CopyError = error;
            // Rolls back in reverse order of writing: an old file gets its old bytes back and a
            // new one is removed, and any that fail are listed in NotRestored. The file whose
            // write failed is not in written.
            for (auto b = written.crbegin(); b != written.crend(); ++b) {
                const bool back = b->Existed ? writeFileAtomically(b->Path, b->Bytes).isEmpty() : QFile::remove(b->Path);
                if (!back)
                    r.NotRestored.append(b->Path);
            }
            // Innermost folders go first, so a parent can be empty by its turn; rmdir leaves any
            // folder that still holds files.
            for (auto f = madeFolders.crbegin(); f != madeFolders.crend(); ++f)
                QDir().rmdir(*f);  // only when empty
            return r;
        }
        // Only a file that was written successfully joins the rollback list.
        written.append(before);
    }
    return r;
}

}  // namespace vx
