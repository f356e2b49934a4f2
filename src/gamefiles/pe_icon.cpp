/*
 * Turns a Windows program's bytes into an .ico file of its icon. PeFile::open() checks the headers
 * and stores where the section table and the resource table lie. resource() and offsetOf() rely on
 * those offsets, so open() must succeed before either is used. resource() walks the resource tree
 * by type, name and language through entry(), and offsetOf() maps each address to a file offset.
 * programIconFile picks the largest image of the first icon group and puts a one-image .ico header
 * in front of it.
 */
#include "gamefiles/pe_icon.h"

#include <QtEndian>

#include <optional>

namespace vx {

namespace {

constexpr quint32 ResourceIcon = 3;
constexpr quint32 ResourceGroupIcon = 14;
constexpr quint32 MaxSections = 1024;
constexpr quint32 MaxEntries = 4096;
constexpr quint32 MaxIconBytes = 16u * 1024 * 1024;

class PeFile {
public:
    // Holds a reference to the bytes, so the array passed in must outlive the object.
    explicit PeFile(const QByteArray& bytes) : d_(bytes) {}

    std::optional<quint16> u16(qint64 at) const
    {
        if (at < 0 || at + 2 > d_.size())
            return std::nullopt;
        return qFromLittleEndian<quint16>(d_.constData() + at);
    }
    std::optional<quint32> u32(qint64 at) const
    {
        if (at < 0 || at + 4 > d_.size())
            return std::nullopt;
        return qFromLittleEndian<quint32>(d_.constData() + at);
    }
    // Compared as at <= size - length, so a huge length cannot overflow a sum; a negative offset
    // or length is refused.
    bool has(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at <= d_.size() - length; }
    QByteArray bytes(qint64 at, qint64 length) const { return d_.mid(at, length); }

    // Reads the headers; false for anything that is not a Windows program with resources.
    bool open()
    {
        // The 32-bit word at 0x3C of the 64-byte DOS header gives the offset of the PE signature,
        // which must be followed by the 20-byte file header.
        if (!has(0, 64) || d_.at(0) != 'M' || d_.at(1) != 'Z')
            return false;
        const auto pe = u32(0x3C);
        if (!pe || !has(*pe, 24) || d_.mid(*pe, 4) != QByteArray("PE\0\0", 4))
            return false;
        const qint64 coff = qint64(*pe) + 4;
        const auto sections = u16(coff + 2);
        const auto optionalSize = u16(coff + 16);
        if (!sections || !optionalSize || *sections > MaxSections)
            return false;
        const qint64 opt = coff + 20;
        const auto magic = u16(opt);
        if (!magic)
            return false;
        qint64 countAt = 0, dirsAt = 0;
        // 0x10b and 0x20b are the PE32 and PE32+ layouts, which place the directory count and the
        // directories at different offsets; any other magic is refused.
        if (*magic == 0x10b) {
            countAt = opt + 92;
            dirsAt = opt + 96;
        } else if (*magic == 0x20b) {
            countAt = opt + 108;
            dirsAt = opt + 112;
        } else {
            return false;
        }
        const auto count = u32(countAt);
        // The resource table is the third data directory, inside the optional header.
        if (!count || *count < 3 || dirsAt + 3 * 8 > opt + *optionalSize)
            return false;
        // Each directory is 8 bytes (address, size), so the third one, the resource table, begins
        // 16 bytes in.
        const auto rva = u32(dirsAt + 16);
        const auto size = u32(dirsAt + 20);
        if (!rva || !size || *rva == 0 || *size == 0)
            return false;
        sectionsAt_ = opt + *optionalSize;
        sectionCount_ = *sections;
        if (!has(sectionsAt_, qint64(sectionCount_) * 40))
            return false;
        const auto base = offsetOf(*rva, 16);
        if (!base)
            return false;
        resources_ = *base;
        return true;
    }

    // The file offset of `length` bytes at the virtual address `rva`, when they lie in the
    // raw data of one section and in the file.
    std::optional<qint64> offsetOf(quint32 rva, quint32 length) const
    {
        // The first section in table order whose raw data holds the whole range wins. Example: rva
        // 0x3010 in a section at 0x3000 with 0x400 raw bytes stored at 0x2200 gives offset 0x2210.
        for (quint32 i = 0; i < sectionCount_; ++i) {
            const qint64 s = sectionsAt_ + qint64(i) * 40;
            const quint32 virtualAddress = *u32(s + 12);
            const quint32 rawSize = *u32(s + 16);
            const quint32 rawAt = *u32(s + 20);
            if (rva < virtualAddress)
                continue;
            const quint64 into = quint64(rva) - virtualAddress;
            if (into + length > rawSize)
                continue;
            const qint64 at = qint64(rawAt) + qint64(into);
            if (has(at, length))
                return at;
        }
        return std::nullopt;
    }

    // The entry of a resource directory (offset from the resource table's start) whose id is
    // `id`, or its first entry when `id` is empty. Returns the entry's target word.
    std::optional<quint32> entry(quint32 directory, std::optional<quint32> id) const
    {
        const qint64 at = resources_ + qint64(directory);
        const auto named = u16(at + 12);
        const auto ids = u16(at + 14);
        if (!named || !ids)
            return std::nullopt;
        const quint32 total = quint32(*named) + *ids;
        if (total > MaxEntries || !has(at + 16, qint64(total) * 8))
            return std::nullopt;
        for (quint32 i = 0; i < total; ++i) {
            const qint64 e = at + 16 + qint64(i) * 8;
            const quint32 name = *u32(e);
            const quint32 target = *u32(e + 4);
            // A name word with the high bit set names the entry by a string and never matches an
            // id.
            if (!id || (!(name & 0x80000000u) && name == *id))
                return target;
        }
        return std::nullopt;
    }

    // The bytes of a resource: type `type`, name `name` (first when empty), first language.
    QByteArray resource(quint32 type, std::optional<quint32> name) const
    {
        // The type and name targets must have the high bit set (a subdirectory) and the language
        // target must not (a data entry); the low 31 bits are an offset from the resource table's
        // start.
        const auto byType = entry(0, type);
        if (!byType || !(*byType & 0x80000000u))
            return {};
        const auto byName = entry(*byType & 0x7fffffffu, name);
        if (!byName || !(*byName & 0x80000000u))
            return {};
        const auto byLanguage = entry(*byName & 0x7fffffffu, std::nullopt);
        if (!byLanguage || (*byLanguage & 0x80000000u))
            return {};
        const qint64 dataEntry = resources_ + qint64(*byLanguage);
        const auto rva = u32(dataEntry);
        const auto size = u32(dataEntry + 4);
        if (!rva || !size || *size == 0 || *size > MaxIconBytes)
            return {};
        const auto at = offsetOf(*rva, *size);
        return at ? bytes(*at, *size) : QByteArray();
    }

private:
    const QByteArray& d_;
    qint64 sectionsAt_ = 0;
    quint32 sectionCount_ = 0;
    qint64 resources_ = 0;
};

}  // namespace

QByteArray programIconFile(const QByteArray& program)
{
    PeFile pe(program);
    if (!pe.open())
        return {};
    // The group starts with a 6-byte header (reserved, type, count) followed by 14-byte entries;
    // type 1 marks an icon group.
    const QByteArray group = pe.resource(ResourceGroupIcon, std::nullopt);
    if (group.size() < 6)
        return {};
    const quint16 type = qFromLittleEndian<quint16>(group.constData() + 2);
    const quint16 count = qFromLittleEndian<quint16>(group.constData() + 4);
    if (type != 1 || count == 0 || group.size() < 6 + qint64(count) * 14)
        return {};
    int best = -1;
    quint64 bestScore = 0;
    // The score puts the pixel area in the high bits and the colour depth in the low 16, so area
    // decides and depth breaks ties; a size byte of 0 means 256. Example: 48x48 at 32 bits scores
    // 2304<<16|32, below 256x256. Two 32x32 images at 8 and 32 bits go to the 32-bit one, and on
    // equal scores the earlier entry stays.
    for (int i = 0; i < count; ++i) {
        const char* e = group.constData() + 6 + i * 14;
        const quint32 w = quint8(e[0]) ? quint8(e[0]) : 256;
        const quint32 h = quint8(e[1]) ? quint8(e[1]) : 256;
        const quint16 bits = qFromLittleEndian<quint16>(e + 6);
        const quint64 score = (quint64(w) * h << 16) | bits;
        if (best < 0 || score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    const char* e = group.constData() + 6 + best * 14;
    // The last two bytes of a group entry are the id of the icon resource that holds the image.
    const quint16 id = qFromLittleEndian<quint16>(e + 12);
    const QByteArray image = pe.resource(ResourceIcon, id);
    if (image.size() < 8)
        return {};
    // An image stored as PNG is a picture file of its own.
    if (image.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return image;
    // The .ico has a 6-byte header (reserved 0, type 1, count 1) and a 16-byte entry copied from
    // the group entry. The entry's last 4 bytes hold the image's offset, 22, where the group entry
    // held the id, so the image follows directly.
    QByteArray ico(22, '\0');
    char* d = ico.data();
    qToLittleEndian<quint16>(0, d);
    qToLittleEndian<quint16>(1, d + 2);
    qToLittleEndian<quint16>(1, d + 4);
    d[6] = e[0];
    d[7] = e[1];
    d[8] = e[2];
    d[9] = 0;
    qToLittleEndian<quint16>(qFromLittleEndian<quint16>(e + 4), d + 10);
    qToLittleEndian<quint16>(qFromLittleEndian<quint16>(e + 6), d + 12);
    qToLittleEndian<quint32>(quint32(image.size()), d + 14);
    qToLittleEndian<quint32>(22, d + 18);
    return ico + image;
}

}  // namespace vx
