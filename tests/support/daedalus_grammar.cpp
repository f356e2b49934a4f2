/*
 * Reads Daedalus script text in three stages: a tokenizer, a recursive-descent Parser, and a final
 * lookup in check. The Parser writes into two stores that all files of one check share: the
 * Declared table of declarations and a list of name uses. Uses are resolved only after every file
 * is parsed, so a name may be used before the file that declares it. All names are compared
 * case-folded. Each file reports at most its first parse error, and tokens carry line numbers so
 * that every problem reads "file:line: what".
 */
#include "support/daedalus_grammar.h"

#include "analysis/daedalus_text.h"

#include <QFile>
#include <QHash>

#include <optional>

namespace grammar {

namespace {

// Every lookup key goes through this, so "Var", "VAR" and "var" are the same name; it uses Unicode
// case folding rather than plain lower-casing.
QString fold(const QString& Name) { return Name.toCaseFolded(); }

// Op covers all punctuation and operators; End is always the last token of a list.
enum class Tok { Name, Number, String, Op, End };

struct Token {
    Tok Kind = Tok::End;
    QString Text;
    int Line = 1;
};

// In check, every file's Problems points at one shared list, so messages of all files collect in
// reading order; file prefixes each message.
struct Problems {
    QStringList* list;
    QString file;
    void add(int Line, const QString& What) { list->append(file + u':' + QString::number(Line) + QStringLiteral(": ") + What); }
};

// The tokens of a text, ending with an End token; a text that cannot be read further ends
// where it went wrong (and the problem is said).
QList<Token> tokens(const QString& Text, Problems& P)
{
    QList<Token> out;
    int line = 1;
    // Every way out of the tokenizer goes through this, so the list always ends with End at the
    // current line; peek and next rely on that last token when they clamp.
    const auto finish = [&out, &line]() {
        out.append({Tok::End, QString(), line});
        return out;
    };
    const qsizetype n = Text.size();
    qsizetype i = 0;
    // Two-character operators are tried before single characters, so "<=" becomes one Op rather
    // than "<" and "=".
    static const QStringList twoChar{QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">="),
                                     QStringLiteral("&&"), QStringLiteral("||"), QStringLiteral("<<"), QStringLiteral(">>"),
                                     QStringLiteral("+="), QStringLiteral("-="), QStringLiteral("*="), QStringLiteral("/=")};
    static const QString oneChar = QStringLiteral("+-*/%&|^!~<>=(){}[],;.");
    while (i < n) {
        const QChar c = Text.at(i);
        if (c == u'\n') {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (Text.mid(i, 2) == QLatin1String("//")) {
            // Stops before the newline, so the newline branch still counts the line.
            while (i < n && Text.at(i) != u'\n')
                ++i;
        } else if (Text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = Text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                P.add(line, QStringLiteral("block comment not closed"));
                return finish();
            }
            line += int(Text.mid(i, end - i).count(u'\n'));
            i = end + 2;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            // A string ends at the next quote and may not cross a line break; the token text
            // excludes both quotes.
            while (j < n && Text.at(j) != u'"' && Text.at(j) != u'\n' && Text.at(j) != u'\r')
                ++j;
            if (j >= n || Text.at(j) != u'"') {
                P.add(line, QStringLiteral("string not closed on its line"));
                return finish();
            }
            out.append({Tok::String, Text.mid(i + 1, j - i - 1), line});
            i = j + 1;
        } else if (vx::isDaedalusWordChar(c.unicode())) {
            qsizetype j = i;
            while (j < n && vx::isDaedalusWordChar(Text.at(j).unicode()))
                ++j;
            const QString word = Text.mid(i, j - i);
            // A word made only of the ASCII digits 0 to 9 is a number; any other word is a name.
            bool digits = true;
            for (const QChar d : word)
                digits = digits && d >= u'0' && d <= u'9';
            if (digits) {
                // A number, maybe with a fraction.
                if (j + 1 < n && Text.at(j) == u'.' && Text.at(j + 1).isDigit()) {
                    ++j;
                    while (j < n && Text.at(j).isDigit())
                        ++j;
                }
                out.append({Tok::Number, Text.mid(i, j - i), line});
            } else {
                // A word such as "1abc" is reported but still emitted as a Name, so parsing goes
                // on past it.
                if (word.at(0).isDigit())
                    P.add(line, QStringLiteral("\"%1\" is no identifier").arg(word));
                out.append({Tok::Name, word, line});
            }
            i = j;
        } else if (twoChar.contains(Text.mid(i, 2))) {
            out.append({Tok::Op, Text.mid(i, 2), line});
            i += 2;
        } else if (oneChar.contains(c)) {
            out.append({Tok::Op, QString(c), line});
            ++i;
        } else {
            // Any other character ends tokenizing here; the parser still reads the tokens gathered
            // so far.
            P.add(line, QStringLiteral("unexpected character \"%1\"").arg(c));
            return finish();
        }
    }
    return finish();
}

// Built once on first call; the Parser matches these folded, so any letter case counts as a
// keyword.
const QSet<QString>& keywords()
{
    static const QSet<QString> k{QStringLiteral("var"),      QStringLiteral("const"),  QStringLiteral("func"),
                                 QStringLiteral("instance"), QStringLiteral("prototype"), QStringLiteral("class"),
                                 QStringLiteral("if"),       QStringLiteral("else"),   QStringLiteral("return")};
    return k;
}

// "func" is both a keyword and a type, so type() accepts it as a return type.
const QSet<QString>& builtinTypes()
{
    static const QSet<QString> t{QStringLiteral("int"), QStringLiteral("float"), QStringLiteral("string"),
                                 QStringLiteral("void"), QStringLiteral("func")};
    return t;
}

}  // namespace

QStringList reservedWordsInThreeCases()
{
    // The union holds "func" only once; sorting gives a stable order.
    QSet<QString> words = keywords();
    words.unite(builtinTypes());
    QStringList sorted = words.values();
    sorted.sort();
    QStringList all;
    for (const QString& w : sorted)
        all << w << w.toUpper() << w.left(1).toUpper() + w.mid(1);
    return all;
}

namespace {

// One occurrence of a name, resolved in check once all files are read; the two flags choose the
// table it is looked up in.
struct Use {
    QString Name;
    QString Where;  // "file:line"
    bool Member = false;        // after "."
    bool MemberOrGlobal = false;  // bare in an instance's or prototype's body
};

struct Declared {
    // The value is the "file:line" of the first declaration, quoted when a name is declared twice.
    QHash<QString, QString> Globals;  // folded name -> where
    QSet<QString> Members;            // folded, of the classes of the checked files
};

struct ParseError {
    int Line;
    QString What;
};

// Each method reads one construct, advancing at past its tokens; any mismatch throws a ParseError,
// which run catches.
class Parser {
public:
    Parser(const QList<Token>& T, const QString& File, Declared& D, QList<Use>& U, Problems& P)
        : t(T), file(File), declared(D), uses(U), problems(P)
    {
    }

    void run()
    {
        // The exception leaves the loop, so only a file's first parse error is reported.
        try {
            while (peek().Kind != Tok::End)
                topLevel();
        } catch (const ParseError& e) {
            problems.add(e.Line, e.What);
        }
    }

private:
    const QList<Token>& t;
    QString file;
    Declared& declared;
    QList<Use>& uses;
    Problems& problems;
    int at = 0;
    // Cleared at each file-level declaration; a name found here is never recorded as a use.
    QSet<QString> locals;   // folded, of the body being read
    bool inFunction = false;
    bool membersBare = false;  // an instance's or prototype's body

    // Reading past the end keeps returning the End token; next clamps the same way while still
    // advancing at.
    const Token& peek(int ahead = 0) const { return t.at(qMin<qsizetype>(at + ahead, t.size() - 1)); }
    const Token& next() { return t.at(qMin<qsizetype>(at++, t.size() - 1)); }
    // The error is placed on the line of the token that was not accepted.
    [[noreturn]] void fail(const QString& What) const { throw ParseError{peek().Line, What}; }
    QString where(int Line) const { return file + u':' + QString::number(Line); }

    bool isOp(const char* Op, int ahead = 0) const
    {
        return peek(ahead).Kind == Tok::Op && peek(ahead).Text == QLatin1String(Op);
    }
    bool isWord(const char* Word, int ahead = 0) const
    {
        // Word must be given in lower case, as the text is folded before comparing.
        return peek(ahead).Kind == Tok::Name && fold(peek(ahead).Text) == QLatin1String(Word);
    }
    void expect(const char* Op)
    {
        if (!isOp(Op))
            fail(QStringLiteral("\"%1\" expected, found \"%2\"").arg(QLatin1String(Op), peek().Text));
        ++at;
    }
    // A name that is no keyword and no type name.
    Token name()
    {
        // Rejects keywords and type names in any letter case, so "If" cannot be a variable name.
        if (peek().Kind != Tok::Name || keywords().contains(fold(peek().Text)) ||
            builtinTypes().contains(fold(peek().Text)))
            fail(QStringLiteral("a name expected, found \"%1\"").arg(peek().Text));
        return next();
    }

    // Both flags stay false, so check looks this name up among the globals only.
    void useGlobal(const Token& N) { uses.append({N.Text, where(N.Line)}); }

    // The first declaration wins; a later one is only reported, giving the first one's place.
    void declareGlobal(const Token& N)
    {
        const QString key = fold(N.Text);
        if (declared.Globals.contains(key))
            problems.add(N.Line, QStringLiteral("\"%1\" is declared twice (first at %2)").arg(N.Text, declared.Globals.value(key)));
        else
            declared.Globals.insert(key, where(N.Line));
    }

    void declareLocal(const Token& N)
    {
        const QString key = fold(N.Text);
        if (locals.contains(key))
            problems.add(N.Line, QStringLiteral("local \"%1\" is declared twice").arg(N.Text));
        locals.insert(key);
    }

    // ["[" expression "]"]
    void index()
    {
        if (isOp("[")) {
            next();
            expression();
            expect("]");
        }
    }

    void type()
    {
        if (peek().Kind == Tok::Name && builtinTypes().contains(fold(peek().Text)))
            next();
        else
            useGlobal(name());  // a class
    }

    // "var" type name ["[" size "]"] {"," name ["[" size "]"]} ";"
    void variables(bool Global)
    {
        // Callers have already checked that the current word is "var".
        next();  // var
        type();
        do {
            const Token n = name();
            Global ? declareGlobal(n) : declareLocal(n);
            index();
        } while (isOp(",") && (next(), true));
        expect(";");
    }

    // "const" type name ["[" size "]"] "=" (value | "{" values "}")
    //     {"," name ["[" size "]"] "=" (value | "{" values "}")} ";"
    void constant(bool Global)
    {
        next();  // const
        type();
        QList<Token> names;
        do {
            names.append(name());
            // Whether the name is an array is decided before index() consumes the brackets; an
            // array constant then needs its values in braces.
            const bool array = isOp("[");
            index();
            expect("=");
            if (array) {
                expect("{");
                expression();
                while (isOp(",")) {
                    next();
                    expression();
                }
                expect("}");
            } else {
                expression();
            }
        } while (isOp(",") && (next(), true));
        expect(";");
        // Names are declared only after the whole declaration is read, so inside a local
        // constant's initializer its own name is not yet local and is recorded as a use.
        for (const Token& n : names)
            Global ? declareGlobal(n) : declareLocal(n);
    }

    void topLevel()
    {
        // Function parameters become locals of that function's body, so each file-level
        // declaration starts with none.
        locals.clear();
        if (isWord("var")) {
            variables(true);
        } else if (isWord("const")) {
            constant(true);
        } else if (isWord("func")) {
            next();
            type();
            declareGlobal(name());
            expect("(");
            inFunction = true;
            if (!isOp(")")) {
                do {
                    if (!isWord("var"))
                        fail(QStringLiteral("a parameter must begin with \"var\""));
                    next();
                    type();
                    declareLocal(name());
                } while (isOp(",") && (next(), true));
            }
            expect(")");
            block();
            expect(";");
            inFunction = false;
        } else if (isWord("instance") || isWord("prototype")) {
            // Only an instance may declare several names separated by commas; "instance a(b);"
            // without a body is accepted, while a prototype always needs one.
            const bool instance = isWord("instance");
            next();
            declareGlobal(name());
            while (instance && isOp(",")) {
                next();
                declareGlobal(name());
            }
            expect("(");
            // The parent in parentheses is a global use (a class or prototype).
            useGlobal(name());
            expect(")");
            if (isOp("{") || !instance) {
                // While this is set, bare names in the body are looked up among globals and class
                // members.
                membersBare = true;
                inFunction = true;
                block();
                membersBare = false;
                inFunction = false;
            }
            expect(";");
        } else if (isWord("class")) {
            next();
            declareGlobal(name());
            expect("{");
            // At End isWord("var") fails, so a missing "}" throws rather than looping.
            while (!isOp("}")) {
                if (!isWord("var"))
                    fail(QStringLiteral("a class holds only variables"));
                next();
                type();
                do {
                    // Class members go to the shared member set; a repeated member is not
                    // reported.
                    declared.Members.insert(fold(name().Text));
                    index();
                } while (isOp(",") && (next(), true));
                expect(";");
            }
            expect("}");
            expect(";");
        } else {
            fail(QStringLiteral("\"%1\" at file level: only declarations may stand there").arg(peek().Text));
        }
    }

    void block()
    {
        expect("{");
        while (!isOp("}")) {
            // Gives a clearer message than the one statement would raise on reaching End.
            if (peek().Kind == Tok::End)
                fail(QStringLiteral("\"}\" expected at the end of the text"));
            statement();
        }
        expect("}");
    }

    void statement()
    {
        if (isWord("var")) {
            variables(false);
        } else if (isWord("const")) {
            constant(false);
        } else if (isWord("if")) {
            next();
            expression();
            block();
            // Each "else if" continues the chain and a plain "else" ends it; the whole chain needs
            // one ";", as in "if a { } else { };".
            while (isWord("else")) {
                next();
                if (isWord("if")) {
                    next();
                    expression();
                    block();
                } else {
                    block();
                    break;
                }
            }
            expect(";");
        } else if (isWord("return")) {
            next();
            if (!isOp(";"))
                expression();
            expect(";");
        } else {
            // Anything else is an expression statement, possibly an assignment whose left side
            // must be a variable.
            const bool designator = expression();
            if (isOp("=") || isOp("+=") || isOp("-=") || isOp("*=") || isOp("/=")) {
                if (!designator)
                    fail(QStringLiteral("\"%1\" needs a variable on its left").arg(peek().Text));
                next();
                expression();
            }
            expect(";");
        }
    }

    // True when the expression is a variable (a name, maybe indexed or with a member).
    bool expression()
    {
        // Binary operators are read as a flat chain with no precedence, since only the names used
        // matter here. "a" and "a[1].b" are variables; after any operator, as in "a + b", the
        // result is not.
        bool designator = unary();
        static const QStringList binary{QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),  QStringLiteral("/"),
                                        QStringLiteral("%"),  QStringLiteral("<<"), QStringLiteral(">>"), QStringLiteral("<"),
                                        QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("=="),
                                        QStringLiteral("!="), QStringLiteral("&"),  QStringLiteral("|"),  QStringLiteral("^"),
                                        QStringLiteral("&&"), QStringLiteral("||")};
        while (peek().Kind == Tok::Op && binary.contains(peek().Text)) {
            next();
            unary();
            designator = false;
        }
        return designator;
    }

    bool unary()
    {
        // A prefix operator makes the result a value, so "-x = 1" is rejected.
        if (isOp("-") || isOp("+") || isOp("!") || isOp("~")) {
            next();
            unary();
            return false;
        }
        return primary();
    }

    bool primary()
    {
        if (peek().Kind == Tok::Number || peek().Kind == Tok::String) {
            next();
            return false;
        }
        if (isOp("(")) {
            next();
            expression();
            expect(")");
            return false;
        }
        const Token n = name();
        // A name followed by "(" is a call, and the function name is a global use.
        if (isOp("(")) {
            useGlobal(n);
            next();
            if (!isOp(")")) {
                expression();
                while (isOp(",")) {
                    next();
                    expression();
                }
            }
            expect(")");
            return false;
        }
        // A bare name that is not a local becomes a use; inside an instance or prototype body it
        // may be a global or a member.
        if (!locals.contains(fold(n.Text)))
            uses.append({n.Text, where(n.Line), false, membersBare});
        index();
        if (isOp(".")) {
            next();
            // The name after "." is always looked up among class members only.
            const Token m = name();
            uses.append({m.Text, where(m.Line), true, false});
            index();
        }
        return true;
    }
};

QStringList readList(const QString& Name)
{
    // Reads one name per line below the test data folder; a missing list stops the test run.
    QFile f(QStringLiteral(VX_TEST_DATA_DIR "/daedalus-names/") + Name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the identifier list %s is missing", qPrintable(Name));
    QStringList names;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Trimming also drops a trailing carriage return; empty lines are skipped.
        const QString n = QString::fromUtf8(line).trimmed();
        if (!n.isEmpty())
            names.append(n);
    }
    return names;
}

}  // namespace

// Names are stored folded, matching how check looks them up.
void KnownNames::addGlobals(const QStringList& Names)
{
    for (const QString& n : Names)
        Globals.insert(fold(n));
}

void KnownNames::addMembers(const QStringList& Names)
{
    for (const QString& n : Names)
        Members.insert(fold(n));
}

const KnownNames& GameNames()
{
    // Built once, on the first call, from nine global lists and one member list.
    static const KnownNames known = [] {
        KnownNames k;
        for (const char* list : {"game-constants.txt", "game-objects.txt", "game-functions.txt", "game-externals.txt",
                                 "game-variables.txt", "packages-constants.txt", "packages-functions.txt",
                                 "packages-objects.txt", "packages-variables.txt"})
            k.addGlobals(readList(QLatin1String(list)));
        k.addMembers(readList(QStringLiteral("game-class-members.txt")));
        return k;
    }();
    return known;
}

const KnownNames& BaseNames()
{
    static const KnownNames known = [] {
        // A copy, so the names added below leave GameNames unchanged.
        KnownNames k = GameNames();
        // Engine functions and class members every game script base has, which the lists
        // happen to leave out.
        k.addGlobals({QStringLiteral("Info_ClearChoices"), QStringLiteral("Info_AddChoice"), QStringLiteral("Mdl_SetVisual"),
                      QStringLiteral("Mdl_SetVisualBody"), QStringLiteral("Wld_PlayEffect")});
        k.addMembers({QStringLiteral("value"), QStringLiteral("level")});
        // The functions of the script packet (library) that the statements of the Dialog
        // page call.
        k.addGlobals({QStringLiteral("LearnedPicklock"), QStringLiteral("LearnedPickpocket"), QStringLiteral("LearnedSneak"),
                      QStringLiteral("TeachMeBow"), QStringLiteral("TeachMeCrossbow"), QStringLiteral("TeachMeDexterity"),
                      QStringLiteral("TeachMeLife"), QStringLiteral("TeachMeMana"), QStringLiteral("TeachMePicklock"),
                      QStringLiteral("TeachMePickpocket"), QStringLiteral("TeachMeSneak"), QStringLiteral("TeachMeStrength"),
                      QStringLiteral("TeachMeSword1H"), QStringLiteral("TeachMeSword2H")});
        // What the mod declares itself: the difficulty variables of its creatures and the
        // topic of its diary.
        k.addGlobals({QStringLiteral("setNiveau"), QStringLiteral("nivInterval"), QStringLiteral("MyQuest")});
        // Names of the generators' tables that the games' lists do not hold: armours, an item
        // and the guilds and ids of creature kinds of mods; a mod that uses them declares them.
        k.addGlobals({QStringLiteral("ITAR_KDW_N_MOD"), QStringLiteral("ItAr_Fell"), QStringLiteral("ItAr_OldTrousers"),
                      QStringLiteral("ItAr_PAL_Skel2"), QStringLiteral("ItFo_Ziegenkeule_Raw"),
                      QStringLiteral("GIL_HAMMEL"), QStringLiteral("GIL_SCAVENGER_DEMON"), QStringLiteral("GIL_SLEEPER"),
                      QStringLiteral("GIL_UNDEAD_MUD"), QStringLiteral("ID_GOAT"), QStringLiteral("ID_HAMMEL"),
                      QStringLiteral("ID_MAYAZOMBIE"), QStringLiteral("ID_ORCDOG"), QStringLiteral("ID_ORCHUNTER"),
                      QStringLiteral("ID_ORCSHAMAN_UNDEAD"), QStringLiteral("ID_ORCSLAVE"), QStringLiteral("ID_PAL_ZOMBIE"),
                      QStringLiteral("ID_TROLL_YOUNG"), QStringLiteral("ID_UNDEAD_MUD"),
                      QStringLiteral("ID_ZOMBIE_ADDON_BLOODWYN")});
        // Placeholders the author replaces: the spell of a rune or scroll, the conditions and
        // loop counter of the code templates, the word of the dialogue snippets.
        k.addGlobals({QStringLiteral("SPL_xxxxxxxxx"), QStringLiteral("condition"), QStringLiteral("condition2"),
                      QStringLiteral("condition3"), QStringLiteral("i"), SnippetPlaceholderName});
        return k;
    }();
    return known;
}

// First pass: tokenize and parse every file into the shared stores. Second pass: look up each use.
// Parse problems therefore come first, in file order, followed by the undeclared names in the
// order they were used.
QStringList check(const QList<ScriptFile>& Files, const KnownNames& Known)
{
    QStringList problems;
    Declared declared;
    QList<Use> uses;
    for (const ScriptFile& f : Files) {
        Problems p{&problems, f.Name};
        const QList<Token> t = tokens(f.Text, p);
        // The parser runs even when tokenizing stopped early, on the tokens read up to that point.
        Parser(t, f.Name, declared, uses, p).run();
    }
    for (const Use& u : uses) {
        const QString key = fold(u.Name);
        const bool global = declared.Globals.contains(key) || Known.Globals.contains(key);
        const bool member = declared.Members.contains(key) || Known.Members.contains(key);
        // Member uses are looked up only among members; bare names in an instance's or prototype's
        // body match either table; all others match only globals.
        const bool found = u.Member ? member : u.MemberOrGlobal ? global || member : global;
        if (!found)
            problems.append(u.Where + QStringLiteral(": \"%1\" is declared nowhere").arg(u.Name));
    }
    return problems;
}

}  // namespace grammar
