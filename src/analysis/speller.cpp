#include "analysis/speller.h"

#include "platform/file_io.h"
#include "platform/text_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>

#ifdef VX_HAVE_HUNSPELL
#include <hunspell.hxx>
#endif

namespace vx {

namespace {

const char* const kCodes[SpellLanguageCount] = {"en_US", "de_DE", "cs_CZ", "sk_SK", "ru_RU", "pl_PL", "fr_FR",
                                                "en_GB", "cs_CZ", "es_ES", "it_IT", "ro_RO", "el_GR", "la_LA"};

class NullSpeller : public Speller {
public:
    bool isKnownWord(const QString&) override { return true; }
    QStringList suggest(const QString&) override { return {}; }
    QString dictionary() const override { return {}; }
};

#ifdef VX_HAVE_HUNSPELL
class HunspellSpeller : public Speller {
public:
    HunspellSpeller(std::unique_ptr<Hunspell> h, const QString& dic) : h_(std::move(h)), dic_(dic)
    {
        codec_ = dictionaryCodec(QByteArray::fromStdString(h_->get_dict_encoding()));
        utf8_ = codec_ == "UTF-8";
    }

    bool isKnownWord(const QString& word) override
    {
        std::string bytes;
        if (!encode(word, bytes))
            return false;
        return h_->spell(bytes);
    }

    QStringList suggest(const QString& word) override
    {
        QStringList result;
        std::string bytes;
        // The library holds a letter in 16 bits: it has nothing to suggest for a word with
        // one outside the Basic Multilingual Plane, and with a PHONE table it reads past its
        // buffers looking.
        if (utf8_ && std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isSurrogate(); }))
            return result;
        if (!encode(word, bytes))
            return result;
        for (const std::string& s : h_->suggest(bytes))
            result.append(decode(s));
        return result;
    }

    QString dictionary() const override { return dic_; }

private:
    bool encode(const QString& word, std::string& out) const
    {
        if (utf8_) {
            out = word.toStdString();
            return true;
        }
        const EncodedText e = encodeText(word, codec_);
        if (!e.lossless())
            return false;
        out = e.bytes.toStdString();
        return true;
    }

    QString decode(const std::string& s) const
    {
        const QByteArray bytes = QByteArray::fromStdString(s);
        return utf8_ ? QString::fromUtf8(bytes) : decodeWithCodePage(bytes, codec_);
    }

    std::unique_ptr<Hunspell> h_;
    QString dic_;
    QByteArray codec_;
    bool utf8_ = true;
};
#endif

}  // namespace

const QList<SpellLanguageItem>& spellLanguageItems()
{
    static const QList<SpellLanguageItem> items{
        {LangAuto, "MenuItem380", ""},
        {LangEng, "MenuItem381", "English US"},
        {LangEngGB, "MenuItem382", "English GB"},
        {LangDeu, "MenuItem383", "Deutsch DE"},
        {LangCze, "MenuItem384", "\u010Ce\u0161tina CZ"},
        {LangCzePseudo, "MenuItem385", "\u010Ce\u0161tina PSEUDO"},
        {LangSvk, "MenuItem386", "Sloven\u010Dina SK"},
        {LangPol, "MenuItem387", "Polski PL"},
        {LangRus, "MenuItem388", "P\u0443\u0441\u0441\u043A\u0438\u0439 RU"},  // a Latin P first
        {LangFra, "MenuItem389", "Fran\u00E7ais FR"},
        {LangEsp, "MenuItem391", "Espa\u00F1ol ES"},
        {LangIta, "MenuItem392", "Italiano IT"},
        {LangRum, "MenuItem393", "Rom\u00E2n\u0103 RO"},
        {LangGrk, "MenuItem394", "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AE GR"},
        {LangLat, "MenuItem395", "Latinum LA"},
    };
    return items;
}

QString spellLanguageCaption(int index)
{
    for (const SpellLanguageItem& item : spellLanguageItems()) {
        if (item.index == index && index >= 0)
            return QString::fromUtf8(item.caption);
    }
    return {};
}

QString spellDictionaryCode(int index)
{
    if (index < 0 || index >= SpellLanguageCount)
        return {};
    return QString::fromLatin1(kCodes[index]);
}

int resolveSpellLanguage(int which, int interfaceLanguage)
{
    return which == LangAuto ? interfaceLanguage : which;
}

std::unique_ptr<Speller> makeNullSpeller()
{
    return std::make_unique<NullSpeller>();
}

bool spellLibraryAvailable()
{
#ifdef VX_HAVE_HUNSPELL
    return true;
#else
    return false;
#endif
}

QStringList dictionaryFolders(const QString& applicationFolder)
{
    QStringList folders{applicationFolder + QStringLiteral("dict/Hunspell/")};
#ifndef Q_OS_WIN
    folders.append(QStringLiteral("/usr/share/hunspell/"));
#endif
    return folders;
}

DictionaryFiles findDictionary(const QString& code, const QStringList& folders)
{
    if (code.isEmpty())
        return {};
    for (const QString& folder : folders) {
        const QString aff = folder + code + QStringLiteral(".aff");
        const QString dic = folder + code + QStringLiteral(".dic");
        if (QFileInfo(aff).isFile() && QFileInfo(dic).isFile())
            return {aff, dic};
    }
    return {};
}

QByteArray dictionaryCodec(const QByteArray& setEncoding)
{
    const QByteArray e = setEncoding.trimmed();
    if (e.isEmpty() || e.compare("UTF-8", Qt::CaseInsensitive) == 0)
        return QByteArrayLiteral("UTF-8");
    if (e.startsWith("ISO8859-") || e.startsWith("iso8859-"))
        return "ISO-8859-" + e.mid(8);
    if (e.compare("microsoft-cp1251", Qt::CaseInsensitive) == 0)
        return QByteArrayLiteral("windows-1251");
    if (e.compare("TIS620-2533", Qt::CaseInsensitive) == 0)
        return QByteArrayLiteral("TIS-620");
    return e;
}

namespace {

// A whole number at the start of a text, as the library reads its counts (leading blanks and
// a sign allowed, anything after the digits ignored); large values are held at a billion.
qint64 leadingCount(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<qint64>(value * 10 + (text[i] - '0'), 1000000000);
    return negative ? -value : value;
}

// Whether an .aff line is the SET line of a UTF-8 file.
bool saysUtf8(const QList<QByteArray>& words)
{
    if (words.size() < 2)
        return false;
    // (The library reads a first line after its byte-order mark.)
    QByteArrayView key = words.first();
    if (key.startsWith("\xEF\xBB\xBF"))
        key = key.sliced(3);
    return key.startsWith("SET") && words.at(1).compare("UTF-8", Qt::CaseInsensitive) == 0;
}

// The library sizes its tables by the counts the files state (the number of words on the
// first line of the .dic file, the number of entries on the first line of each table of the
// .aff file) before it reads an entry: a few bytes can make it take gigabytes or throw. The
// counts are believed only when the file has room for that many entries: a word or an entry
// takes at least one line of its own. Nor does it check that a UTF-8 file holds UTF-8.
bool libraryCanTake(const QByteArray& affBytes, const QString& dic)
{
    QFile d(dic);
    if (!d.open(QIODevice::ReadOnly))
        return false;
    QByteArray first = d.readLine(256);
    if (first.startsWith("\xEF\xBB\xBF"))
        first.remove(0, 3);
    if (leadingCount(first) > d.size())
        return false;

    const qint64 lines = affBytes.count('\n') + 1;
    static const QByteArrayList tables{"REP", "MAP", "PHONE", "ICONV", "OCONV", "BREAK", "AF", "AM",
                                       "CHECKCOMPOUNDPATTERN", "COMPOUNDRULE"};
    for (const QByteArray& line : affBytes.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2)
            continue;
        // A file that says it is UTF-8 must be: the library reads past the end of its tables
        // when their letters are no UTF-8.
        if (saysUtf8(words) && !isValidUtf8(affBytes))
            return false;
        // Affix tables: "PFX flag Y count"; the others: "NAME count". The library knows a
        // table by the start of its line ("REPLACE 9" is a REP table too).
        const QByteArray& key = words.first();
        const bool affix = key.startsWith("PFX") || key.startsWith("SFX");
        if (!affix && std::none_of(tables.cbegin(), tables.cend(),
                                   [&key](const QByteArray& t) { return key.startsWith(t); }))
            continue;
        if (affix && words.size() < 4)
            continue;
        if (leadingCount(affix ? words.at(3) : words.at(1)) > lines)
            return false;
    }
    return true;
}

// The .aff file with what the library cannot hold left out, or null when it holds nothing
// of the kind.
QByteArray affixFileTheLibraryCanTake(const QByteArray& affBytes)
{
    const QList<QByteArray> lines = affBytes.split('\n');
    if (std::none_of(lines.cbegin(), lines.cend(),
                     [](const QByteArray& line) { return saysUtf8(line.simplified().split(' ')); }))
        return {};
    // The letters to try and the keyboard's neighbours are turned into 16-bit letters, and one
    // outside the Basic Multilingual Plane makes the library read far past them when it looks
    // for suggestions. Such letters are left out; the rest of the line stays.
    QByteArray cleaned;
    cleaned.reserve(affBytes.size());
    bool changed = false;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QByteArray& line = lines.at(k);
        if (k > 0)
            cleaned += '\n';
        const QByteArrayView key = k == 0 && line.startsWith("\xEF\xBB\xBF") ? QByteArrayView(line).sliced(3) : line;
        if (!key.startsWith("TRY") && !key.startsWith("KEY")) {
            cleaned += line;
            continue;
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            // (A valid UTF-8 file: a lead byte from F0 on starts four bytes.)
            if (quint8(line.at(i)) >= 0xF0) {
                i += 3;
                changed = true;
                continue;
            }
            cleaned += line.at(i);
        }
    }
    return changed ? cleaned : QByteArray();
}

}  // namespace

SpellerLoad loadSpeller(const DictionaryFiles& files)
{
    SpellerLoad result;
    if (files.isEmpty() || !QFileInfo(files.aff).isFile() || !QFileInfo(files.dic).isFile()) {
        result.error = SpellerError::Missing;
        return result;
    }
    for (const QString& path : {files.aff, files.dic}) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            result.error = SpellerError::Unreadable;
            return result;
        }
    }
    const ReadResult aff = readWholeFile(files.aff);
    if (!aff.ok || !libraryCanTake(aff.bytes, files.dic)) {
        result.error = SpellerError::Unreadable;
        return result;
    }
#ifdef VX_HAVE_HUNSPELL
    // The library reads the files while it is made: a copy of the .aff file it can take is
    // needed no longer than that.
    QString affPath = files.aff;
    QTemporaryDir cleanedFolder;
    if (const QByteArray cleaned = affixFileTheLibraryCanTake(aff.bytes); !cleaned.isNull()) {
        affPath = cleanedFolder.filePath(QFileInfo(files.aff).fileName());
        if (!cleanedFolder.isValid() || !writeFileAtomically(affPath, cleaned).isEmpty()) {
            result.error = SpellerError::Unreadable;
            return result;
        }
    }
    std::unique_ptr<Hunspell> h;
    try {
        h = std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(),
                                       QFile::encodeName(files.dic).constData());
    } catch (const std::exception&) {
        // Whatever else in the files the library cannot take.
        result.error = SpellerError::Unreadable;
        return result;
    }
    const QByteArray codec = dictionaryCodec(QByteArray::fromStdString(h->get_dict_encoding()));
    if (codec != "UTF-8" && !isKnownCodePage(codec)) {
        result.error = SpellerError::Unreadable;
        return result;
    }
    result.speller = std::make_unique<HunspellSpeller>(std::move(h), files.dic);
#else
    result.error = SpellerError::NoLibrary;
#endif
    return result;
}

}  // namespace vx
