#include "gamefiles/vdfs.h"

#include "platform/file_io.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <algorithm>

namespace vx {

namespace {

quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

// Only the exact values count.
bool flagsMarkDirectory(quint32 flags)
{
    return flags == VdfsFlagDirectory || flags == (VdfsFlagDirectory | VdfsFlagLast);
}

bool flagsEndBlock(quint32 flags)
{
    return flags == VdfsFlagLast || flags == (VdfsFlagDirectory | VdfsFlagLast);
}

QByteArray upToZero(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

}  // namespace

bool vdfsIsDirectory(const TVdfsEntry& e) { return flagsMarkDirectory(e.Flags); }

bool vdfsEndsBlock(const TVdfsEntry& e) { return flagsEndBlock(e.Flags); }

QString vdfsName(const TVdfsEntry& e)
{
    QByteArray name = upToZero(e.Name);
    name.replace(' ', QByteArray());
    return QString::fromLatin1(name);
}

QString vdfsStoredName(const TVdfsEntry& e)
{
    QByteArray name = upToZero(e.Name);
    while (name.endsWith(' '))
        name.chop(1);
    return QString::fromLatin1(name);
}

QString vdfsExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// --- reading ---

void VdfsVolume::clear()
{
    error_ = VdfsError::None;
    errorDetail_.clear();
    fileSize_ = 0;
    header_ = TVdfsHeader();
    records_ = QList<Record>();
    names_ = QByteArray();
    top_ = QList<int>();
    children_ = QList<QList<int>>();
    parent_ = QList<int>();
    fromOffsets_ = false;
    claimedTwice_ = false;
}

TVdfsEntry VdfsVolume::entry(int index) const
{
    const Record& r = records_.at(index);
    return TVdfsEntry{names_.mid(r.NameAt, r.NameLength), r.Offset, r.Size, r.Flags, r.Attrib};
}

QString VdfsVolume::name(int index) const
{
    const Record& r = records_.at(index);
    QByteArray name = names_.mid(r.NameAt, r.NameLength);
    name.replace(' ', QByteArray());
    return QString::fromLatin1(name);
}

bool VdfsVolume::isDirectory(int index) const { return flagsMarkDirectory(records_.at(index).Flags); }

bool VdfsVolume::open(const QString& path)
{
    clear();
    path_ = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error_ = VdfsError::CannotOpen;
        errorDetail_ = f.errorString();
        return false;
    }
    const bool ok = load(f);
    path_ = path;
    return ok;
}

bool VdfsVolume::load(QIODevice& device)
{
    const QString keepPath = path_;
    clear();
    path_ = keepPath;
    fileSize_ = device.size();

    if (fileSize_ < VdfsHeaderSize) {
        error_ = VdfsError::TooShort;
        return false;
    }
    if (!device.seek(0)) {
        error_ = VdfsError::CannotOpen;
        errorDetail_ = device.errorString();
        return false;
    }
    const QByteArray head = device.read(VdfsHeaderSize);
    if (head.size() != VdfsHeaderSize) {
        error_ = VdfsError::CannotOpen;
        errorDetail_ = device.errorString();
        return false;
    }
    const char* h = head.constData();
    header_.Comment = head.left(256);
    header_.Version = head.mid(256, 16);
    header_.Params.EntryCount = le32(h + 272);
    header_.Params.FileCount = le32(h + 276);
    header_.Params.TimeStamp = le32(h + 280);
    header_.Params.DataSize = le32(h + 284);
    header_.Params.TableOffset = le32(h + 288);
    header_.Params.EntrySize = le32(h + 292);

    if (header_.Params.EntrySize != quint32(VdfsEntrySize)) {
        error_ = VdfsError::Compressed;
        return false;
    }
    // The table must fit in the file before anything is allocated for it.
    const quint64 tableEnd =
        quint64(header_.Params.TableOffset) + quint64(header_.Params.EntryCount) * quint64(VdfsEntrySize);
    if (tableEnd > quint64(fileSize_)) {
        error_ = VdfsError::TableOutside;
        return false;
    }
    if (header_.Params.EntryCount > VdfsMaxEntries) {
        error_ = VdfsError::TooManyEntries;
        return false;
    }
    if (!readTable(device)) {
        records_ = QList<Record>();
        names_ = QByteArray();
        return false;
    }
    buildTree();
    return true;
}

// The table is read a piece at a time; each entry keeps its numbers and its name without
// the padding.
bool VdfsVolume::readTable(QIODevice& device)
{
    const qint64 n = header_.Params.EntryCount;
    if (n == 0)
        return true;
    if (!device.seek(header_.Params.TableOffset)) {
        error_ = VdfsError::CannotOpen;
        errorDetail_ = device.errorString();
        return false;
    }
    constexpr qint64 PieceEntries = 4096;
    records_.reserve(n);
    QByteArray piece;
    for (qint64 done = 0; done < n;) {
        const qint64 count = std::min(PieceEntries, n - done);
        piece = device.read(count * VdfsEntrySize);
        if (piece.size() != count * VdfsEntrySize) {
            error_ = VdfsError::CannotOpen;
            errorDetail_ = device.errorString();
            return false;
        }
        for (qint64 i = 0; i < count; ++i) {
            const char* p = piece.constData() + i * VdfsEntrySize;
            qsizetype length = 0;
            while (length < 64 && p[length] != '\0')
                ++length;
            while (length > 0 && p[length - 1] == ' ')
                --length;
            records_.append(Record{le32(p + 64), le32(p + 68), le32(p + 72), le32(p + 76), quint32(names_.size()),
                                   quint8(length)});
            names_.append(p, length);
        }
        done += count;
    }
    names_.squeeze();
    return true;
}

void VdfsVolume::buildTree()
{
    if (!buildTreeFromOffsets())
        buildTreeByOrder();
}

// Each block starts at its directory's Offset (the root's at 0) and runs to the entry with
// the "last" flag; blocks start at 0 and right after each entry that ends one. A folder with
// no entries has no block, and writers give it an Offset that cannot start one of its own:
// 0 or another index at or before its own, an index inside a block, one past the table, or
// the index the next entry written gets, where the block of the next folder with entries
// starts. So a folder is read as empty unless its Offset points forward at the start of a
// block, and a block that several folders point at belongs to the last of them in the order
// the blocks are laid out (depth first: a folder's block, then the blocks of its folders in
// turn), the others being empty. Accepted only when every entry is reached exactly once.
//
// Such a reading is certain where each folder left empty points at the block of the first
// folder with entries after it, as an empty folder given the next index does; one pointing
// further (past a folder with entries of its own) may hold that block itself, and the volume
// is marked (blockClaimedTwice()).
bool VdfsVolume::buildTreeFromOffsets()
{
    const int n = count();
    top_.clear();
    children_ = QList<QList<int>>(n);
    parent_ = QList<int>(n, -2);
    fromOffsets_ = true;
    if (n == 0)
        return true;

    QList<bool> startsBlock(n, false);
    startsBlock[0] = true;
    for (int i = 0; i + 1 < n; ++i)
        if (flagsEndBlock(records_.at(i).Flags))
            startsBlock[i + 1] = true;
    const auto blockOf = [&](int i) {
        const quint32 at = records_.at(i).Offset;
        return isDirectory(i) && at > quint32(i) && at < quint32(n) && startsBlock[int(at)] ? int(at) : -1;
    };
    // How many folders not yet met point at each block.
    QList<int> claims(n, 0);
    bool claimedTwice = false;
    for (int i = 0; i < n; ++i)
        if (const int b = blockOf(i); b >= 0 && ++claims[b] > 1)
            claimedTwice = true;

    // The blocks being read, innermost last: the next entry of each and its folder.
    struct Reading {
        int next;
        int parent;
    };
    QList<Reading> reading{{0, -1}};
    QList<int> met;  // the entries in the order they are met
    met.reserve(n);
    while (!reading.isEmpty()) {
        const Reading r = reading.last();
        const int i = r.next;
        if (i >= n || parent_[i] != -2)
            return false;
        parent_[i] = r.parent;
        (r.parent < 0 ? top_ : children_[r.parent]).append(i);
        met.append(i);
        if (flagsEndBlock(records_.at(i).Flags))
            reading.removeLast();
        else
            ++reading.last().next;
        if (const int b = blockOf(i); b >= 0 && --claims[b] == 0)
            reading.append({b, i});
    }
    if (met.size() != n)
        return false;
    // The folders left empty though they point at a block, each against the first folder with
    // entries met after it.
    if (claimedTwice) {
        claimedTwice = false;
        int nextHolder = -1;
        for (qsizetype k = met.size() - 1; k >= 0 && !claimedTwice; --k) {
            const int i = met.at(k);
            const int b = blockOf(i);
            if (b < 0)
                continue;
            if (children_.at(i).isEmpty())
                claimedTwice = nextHolder < 0 || children_.at(nextHolder).first() != b;
            else
                nextHolder = i;
        }
    }
    claimedTwice_ = claimedTwice;
    return true;
}

// Volumes whose directory offsets do not describe a tree: each block goes to the next
// directory found after the one before (its following sibling directory, else its first
// subdirectory, else the search climbs one level).
void VdfsVolume::buildTreeByOrder()
{
    const int n = count();
    top_.clear();
    children_ = QList<QList<int>>(n);
    parent_ = QList<int>(n, -1);
    fromOffsets_ = false;
    claimedTwice_ = false;
    QList<int> position(n, 0);  // index among the siblings

    const auto siblingsOf = [&](int node) -> const QList<int>& {
        return parent_[node] < 0 ? top_ : children_[parent_[node]];
    };
    int current = -1;
    const auto nextDirectory = [&](bool forceRight) {
        int c = current;
        for (;;) {
            if (!forceRight && c >= 0) {
                const QList<int>& siblings = siblingsOf(c);
                const int next = position[c] + 1;
                if (next < siblings.size() && isDirectory(siblings[next]))
                    return siblings[next];
            }
            if (c >= 0) {
                if (!children_[c].isEmpty() && isDirectory(children_[c].first()))
                    return children_[c].first();
            } else if (!top_.isEmpty() && isDirectory(top_.first())) {
                return top_.first();
            }
            if (c >= 0 && parent_[c] >= 0) {
                c = parent_[c];
                forceRight = false;
                continue;
            }
            return -1;
        }
    };

    for (int i = 0; i < n; ++i) {
        QList<int>& list = current < 0 ? top_ : children_[current];
        parent_[i] = current;
        position[i] = int(list.size());
        list.append(i);
        const quint32 flags = records_.at(i).Flags;
        if (flags == VdfsFlagLast)
            current = nextDirectory(false);
        else if (flags == (VdfsFlagDirectory | VdfsFlagLast))
            current = nextDirectory(true);
    }
}

// Made in one piece, from the end: a path through a thousand folders costs no more than its
// characters.
QString VdfsVolume::entryPath(int index) const
{
    const auto kept = [this](int i) {
        const Record& r = records_.at(i);
        return QByteArrayView(names_.constData() + r.NameAt, r.NameLength);
    };
    qsizetype length = -1;
    for (int i = index; i >= 0; i = parent_.at(i)) {
        const QByteArrayView name = kept(i);
        length += 1 + name.size() - std::count(name.begin(), name.end(), ' ');
    }
    if (length < 0)
        return {};
    QString path(length, Qt::Uninitialized);
    QChar* out = path.data() + length;
    for (int i = index; i >= 0; i = parent_.at(i)) {
        const QByteArrayView name = kept(i);
        for (auto c = name.rbegin(); c != name.rend(); ++c)
            if (*c != ' ')
                *--out = QLatin1Char(*c);
        if (out != path.data())
            *--out = QLatin1Char('/');
    }
    return path;
}

QList<int> VdfsVolume::files() const
{
    QList<int> result;
    for (int i = 0; i < count(); ++i)
        if (!isDirectory(i))
            result.append(i);
    return result;
}

bool VdfsVolume::dataInside(int index) const
{
    const Record& e = records_.at(index);
    return quint64(e.Offset) + quint64(e.Size) <= quint64(fileSize_);
}

QList<int> VdfsVolume::entriesBeyondEnd() const
{
    QList<int> result;
    for (int i = 0; i < count(); ++i)
        if (!isDirectory(i) && !dataInside(i))
            result.append(i);
    return result;
}

QByteArray VdfsVolume::read(QIODevice& volume, int index, QString* error) const
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (index < 0 || index >= count() || isDirectory(index))
        return fail(QStringLiteral("not a file entry"));
    if (!dataInside(index))
        return fail(QStringLiteral("the data lie beyond the end of the volume"));
    const Record& e = records_.at(index);
    if (!volume.seek(e.Offset))
        return fail(volume.errorString());
    QByteArray bytes = volume.read(e.Size);
    if (bytes.size() != qsizetype(e.Size))
        return fail(volume.errorString());
    if (error)
        error->clear();
    return bytes;
}

QByteArray VdfsVolume::read(int index, QString* error) const
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return {};
    }
    return read(f, index, error);
}

int VdfsVolume::countBelow(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    int total = 0;
    QList<int> work = children_.at(index);
    while (!work.isEmpty()) {
        const int i = work.takeLast();
        ++total;
        work.append(children_.at(i));
    }
    return total;
}

qint64 VdfsVolume::dataSize(const QList<int>& entries) const
{
    QList<bool> seen(count(), false);
    qint64 total = 0;
    QList<int> work;
    for (int index : entries)
        if (index >= 0 && index < count())
            work.append(index);
    while (!work.isEmpty()) {
        const int i = work.takeLast();
        if (seen[i])
            continue;
        seen[i] = true;
        if (isDirectory(i))
            work.append(children_.at(i));
        else
            total += records_.at(i).Size;
    }
    return total;
}

// --- extraction ---

bool vdfsNameIsSafe(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() == 0)
            return false;
    return true;
}

int vdfsProgressMaximum(const VdfsVolume& volume, const QList<int>& selected)
{
    int total = 0;
    for (int i : selected)
        if (i >= 0 && i < volume.count())
            total += 1 + volume.countBelow(i);
    return total;
}

namespace {

bool inside(const QString& path, const QString& root)
{
    return path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

class Extractor {
public:
    Extractor(const VdfsVolume& volume, QFile& file, const std::function<void()>& step, VdfsExtractResult& result)
        : volume_(volume), file_(file), step_(step), result_(result)
    {
    }

    void run(int index, const QString& root)
    {
        root_ = root;
        canonicalRoot_ = QFileInfo(root).canonicalFilePath();
        struct Job {
            int entry;
            QString folder;
        };
        QList<Job> work{{index, root}};
        while (!work.isEmpty()) {
            const Job job = work.takeLast();
            const QString target = targetOf(job.entry, job.folder);
            if (target.isEmpty() || !firstAt(job.entry, target)) {
                skipWithEverythingBelow(job.entry);
                continue;
            }
            if (volume_.isDirectory(job.entry)) {
                if (!makeFolder(job.entry, target)) {
                    skipWithEverythingBelow(job.entry);
                    continue;
                }
                tick();
                const QList<int>& kids = volume_.children(job.entry);
                for (auto it = kids.crbegin(); it != kids.crend(); ++it)
                    work.append({*it, target});
            } else {
                writeFile(job.entry, target);
                tick();
            }
        }
    }

private:
    void problem(VdfsExtractProblem::Kind kind, int entry, const QString& detail)
    {
        result_.Problems.append({kind, entry, volume_.entryPath(entry), detail});
    }

    void tick()
    {
        if (step_)
            step_();
    }

    void skipWithEverythingBelow(int entry)
    {
        const int n = 1 + volume_.countBelow(entry);
        for (int i = 0; i < n; ++i)
            tick();
    }

    // Whether the entry is the first this extraction puts at `target`. Another entry there
    // is named and skipped, so that neither is lost unseen; only a folder goes into a folder
    // of the same path, its entries meeting those there one by one. The same entry given
    // twice is skipped without a word: its bytes are there already.
    bool firstAt(int entry, const QString& target)
    {
        const auto it = placed_.constFind(target);
        if (it == placed_.cend()) {
            placed_.insert(target, entry);
            return true;
        }
        const int first = it.value();
        if (first == entry)
            return false;
        if (volume_.isDirectory(first) && volume_.isDirectory(entry))
            return true;
        problem(VdfsExtractProblem::Kind::SamePath, entry, target);
        return false;
    }

    // Where the entry goes, or "" (reported) when it may not be written.
    QString targetOf(int entry, const QString& folder)
    {
        const QString name = volume_.name(entry);
        if (!vdfsNameIsSafe(name)) {
            problem(VdfsExtractProblem::Kind::UnsafeName, entry, name);
            return {};
        }
        const QString target = QDir::cleanPath(folder + QLatin1Char('/') + name);
        if (!inside(target, root_)) {
            problem(VdfsExtractProblem::Kind::OutsideDestination, entry, target);
            return {};
        }
        // A folder that exists as a link may lead anywhere: only one that stays inside is
        // entered. (A file target that is a link is replaced, not followed.)
        if (!volume_.isDirectory(entry))
            return target;
        const QFileInfo info(target);
        if (info.isSymLink()) {
            const QString real = info.canonicalFilePath();
            if (real.isEmpty() || !inside(real, canonicalRoot_)) {
                problem(VdfsExtractProblem::Kind::OutsideDestination, entry, target);
                return {};
            }
        }
        return target;
    }

    bool makeFolder(int entry, const QString& target)
    {
        const QFileInfo info(target);
        if (!info.isDir()) {
            if (info.exists() || !QDir().mkdir(target)) {
                problem(VdfsExtractProblem::Kind::CannotCreateFolder, entry, target);
                return false;
            }
            batch_.addFolder(target);
            ++result_.FoldersMade;
        }
        return true;
    }

    void writeFile(int entry, const QString& target)
    {
        if (!volume_.dataInside(entry)) {
            problem(VdfsExtractProblem::Kind::DataBeyondEnd, entry, target);
            return;
        }
        const TVdfsEntry& e = volume_.entry(entry);
        const auto cannotWrite = [&](const QString& why) {
            problem(VdfsExtractProblem::Kind::CannotWrite, entry, target + QStringLiteral(": ") + why);
        };
        if (const QString why = batch_.begin(target); !why.isEmpty()) {
            cannotWrite(why);
            return;
        }
        if (!batch_.copyFrom(file_, e.Offset, e.Size)) {
            const bool readFailed = file_.error() != QFileDevice::NoError;
            const QString why = readFailed ? file_.errorString() : batch_.error();
            batch_.drop();
            if (readFailed)
                problem(VdfsExtractProblem::Kind::CannotRead, entry, why);
            else
                cannotWrite(why);
            return;
        }
        if (const QString why = batch_.end(); !why.isEmpty()) {
            cannotWrite(why);
            return;
        }
        entryOf_.insert(target, entry);
        // Files that replace others wait until the disk holds them, written meanwhile; not
        // too many at once, so the disk holds only so much twice.
        if (batch_.waitingBytes() >= WaitingBytes || batch_.waiting() >= WaitingFiles)
            commit();
    }

public:
    // Puts the files that wait in place.
    void commit()
    {
        const AtomicWriteBatch::Outcome out = batch_.commit();
        result_.FilesWritten += int(out.placed.size());
        for (const AtomicWriteBatch::Failure& f : out.failed)
            problem(VdfsExtractProblem::Kind::CannotWrite, entryOf_.value(f.path, -1),
                    f.path + QStringLiteral(": ") + f.reason);
        entryOf_.clear();
    }

    // Notes the folder the copies go into, so that a kill leaves none there past the next start.
    void noteCopiesIn(const QString& root) { batch_.noteCopiesIn(root); }
    void addFolder(const QString& folder) { batch_.addFolder(folder); }

    // Puts the last files in place and brings the names in every folder written into or made
    // to the disk; a folder the disk fails to take is named: its files are written, not
    // confirmed.
    void finish()
    {
        commit();
        for (const AtomicWriteBatch::Failure& f : batch_.finish())
            result_.Problems.append({VdfsExtractProblem::Kind::NotConfirmed, -1, f.path, f.reason});
    }

private:
    static constexpr qint64 WaitingBytes = 64LL << 20;
    static constexpr int WaitingFiles = 1000;

    const VdfsVolume& volume_;
    QFile& file_;
    const std::function<void()>& step_;
    VdfsExtractResult& result_;
    QString root_;
    QString canonicalRoot_;
    // Each file goes to a copy beside its target: a new one takes its name at once, one that
    // replaces a file only once the disk holds it.
    AtomicWriteBatch batch_{AtomicWriteBatch::Mode::EachFile};
    QHash<QString, int> entryOf_;  // the entry each waiting file comes from
    QHash<QString, int> placed_;   // the entry each path was given to
};

}  // namespace

VdfsExtractResult extractVdfs(const VdfsVolume& volume, const QList<int>& selected, const QString& destination,
                              const std::function<void()>& step)
{
    VdfsExtractResult result;
    QFile file(volume.path());
    // Whole blocks are read at once; the device's own buffer would only copy them again.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.Opened = false;
        result.OpenError = file.errorString();
        return result;
    }
    const QString root = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    // The folders made for the chosen one, parents first.
    QStringList made;
    for (QString folder = root; !QFileInfo::exists(folder) && folder != QFileInfo(folder).path();
         folder = QFileInfo(folder).path())
        made.prepend(folder);
    if (!QFileInfo(root).isDir() && !QDir().mkpath(root)) {
        result.Problems.append({VdfsExtractProblem::Kind::CannotCreateFolder, -1, QString(), root});
        return result;
    }
    Extractor extractor(volume, file, step, result);
    extractor.noteCopiesIn(root);
    for (const QString& folder : std::as_const(made))
        extractor.addFolder(folder);
    for (int index : selected)
        if (index >= 0 && index < volume.count())
            extractor.run(index, root);
    extractor.finish();
    return result;
}

}  // namespace vx
