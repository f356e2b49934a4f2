#include "app/language_file.h"
#include "app/language_table.h"
#include "app/toolkit_words.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "support/program_files.h"
#include "support/program_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>

// The buttons of every question and the words of the file pickers come from our language
// lines in every language: with no translation of the toolkit loaded at all, and in the
// program, which loads the system's translation of the toolkit where the system has one
// (Debian's Slovak one has no Yes and No).
class ToolkitWordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questionsAndPickersSayOurLines_data();
    void questionsAndPickersSayOurLines();
    void theProgramsQuestionsSayOurLines_data();
    void theProgramsQuestionsSayOurLines();
};

namespace {

namespace L = vx::ToolkitLine;
using Ask = std::function<void(DialogService&)>;

// Runs `ask`; once its modal window is up, hands it to `look` and closes it.
void whileUp(const Ask& ask, const std::function<void(QDialog*)>& look)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        poll.stop();
        seen = true;
        look(modal);
        modal->done(QDialog::Rejected);
    });
    poll.start();
    DesktopDialogService service;
    ask(service);
    QVERIFY2(seen, "the window came up");
}

QStringList buttonsOf(const Ask& ask)
{
    QStringList texts;
    whileUp(ask, [&](QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d))
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
    });
    return texts;
}

// What a file picker says: its buttons, labels, tool tips and column headers.
QStringList pickerWords(const Ask& ask)
{
    QStringList words;
    whileUp(ask, [&](QDialog* d) {
        auto* picker = qobject_cast<QFileDialog*>(d);
        QVERIFY(picker);
        const auto* buttons = picker->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        for (QAbstractButton* b : buttons->buttons())
            words << b->text();
        for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            words << picker->findChild<QLabel*>(QLatin1String(label))->text();
        for (const char* button :
             {"backButton", "forwardButton", "toParentButton", "newFolderButton", "listModeButton", "detailModeButton"})
            words << picker->findChild<QToolButton*>(QLatin1String(button))->toolTip();
        const QAbstractItemModel* files = picker->findChild<QTreeView*>(QStringLiteral("treeView"))->model();
        for (int column = 0; column < 4; ++column)
            words << files->headerData(column, Qt::Horizontal).toString();
    });
    return words;
}

}  // namespace

Q_DECLARE_METATYPE(Ask)

void ToolkitWordsTest::questionsAndPickersSayOurLines_data()
{
    QTest::addColumn<int>("language");
    for (int language = 0; language < 7; ++language)
        QTest::newRow(qPrintable(vx::languageFileName(language))) << language;
}

void ToolkitWordsTest::questionsAndPickersSayOurLines()
{
    QFETCH(int, language);
    vx::LanguageFile file;
    QVERIFY(file.load(QStringLiteral(VX_RESOURCES_DIR "/data/") + vx::languageFileName(language)));
    const auto line = [&](int n) {
        const QString text = file.line(n);
        if (text.isEmpty())
            qWarning("line %d is empty", n);
        return text;
    };
    vx::ToolkitWords words([&](int n, const char* english) {
        const QString text = file.line(n);
        return text.isEmpty() ? QString::fromUtf8(english) : text;
    });
    QCoreApplication::installTranslator(&words);

    // The questions and the boxes.
    QCOMPARE(buttonsOf([](DialogService& d) { d.askYesNo(nullptr, QStringLiteral("?")); }),
             QStringList({line(L::Yes), line(L::No)}));
    QCOMPARE(buttonsOf([](DialogService& d) { d.inform(nullptr, QStringLiteral("!")); }), QStringList{line(L::Ok)});
    QCOMPARE(buttonsOf([](DialogService& d) { d.showError(nullptr, QStringLiteral("!")); }),
             QStringList{line(L::Ok)});
    // A long text keeps its whole under the box's details.
    const QString longText = QStringLiteral("file\n").repeated(40);
    QVERIFY(buttonsOf([&](DialogService& d) { d.inform(nullptr, longText); }).contains(line(L::ShowDetails)));

    // The file pickers.
    const QStringList picked{line(L::LookIn),      line(L::FileName),        line(L::FilesOfType),
                             line(L::Back),        line(L::Forward),         line(L::ParentFolder),
                             line(L::CreateNewFolder), line(L::ListView),    line(L::DetailView),
                             line(L::Name),        line(L::Size),            line(L::Type),
                             line(L::DateModified)};
    const QString folder = QDir::tempPath();
    QCOMPARE(pickerWords([&](DialogService& d) { d.openFileName(nullptr, QStringLiteral("?"), folder, QString()); }),
             QStringList({line(L::Open), line(L::Cancel)}) + picked);
    QCOMPARE(pickerWords([&](DialogService& d) { d.saveFileName(nullptr, QStringLiteral("?"), folder, QString()); }),
             QStringList({line(L::Save), line(L::Cancel)}) + picked);
    QStringList inFolder = QStringList({line(L::Choose), line(L::Cancel)}) + picked;
    inFolder[3] = line(L::FolderLabel);
    QCOMPARE(pickerWords([&](DialogService& d) { d.folderName(nullptr, QStringLiteral("?"), folder); }), inFolder);

    // English says the toolkit's own words (its Ok as the program's windows say it).
    if (language == 0) {
        QCOMPARE(line(L::Yes), QStringLiteral("Yes"));
        QCOMPARE(line(L::Choose), QStringLiteral("Choose"));
    }
    QCoreApplication::removeTranslator(&words);
}

void ToolkitWordsTest::theProgramsQuestionsSayOurLines_data()
{
    QTest::addColumn<int>("language");
    for (int language = 0; language < 7; ++language)
        QTest::newRow(qPrintable(vx::languageFileName(language))) << language;
}

void ToolkitWordsTest::theProgramsQuestionsSayOurLines()
{
    QFETCH(int, language);
    ProgramFixture program;
    DialogService::install(nullptr);
    const QString name = vx::languageFileName(language);
    QVERIFY(writeTestFile(program.path(QStringLiteral("data/") + name),
                          readTestFile(QStringLiteral(VX_RESOURCES_DIR "/data/") + name)));
    // Through another language, as after a switch at run time.
    Form1->LanguageChange(language == 3 ? 4 : 3, false);
    Form1->LanguageChange(language, false);

    QCOMPARE(buttonsOf([](DialogService& d) { d.askYesNo(Form1, QStringLiteral("?")); }),
             QStringList({Form1->GetLangString(L::Yes), Form1->GetLangString(L::No)}));
    QCOMPARE(buttonsOf([](DialogService& d) { d.inform(Form1, QStringLiteral("!")); }),
             QStringList{Form1->GetLangString(L::Ok)});
    QStringList accept;
    whileUp([](DialogService& d) { d.folderName(Form1, QStringLiteral("?"), QDir::tempPath()); },
            [&](QDialog* d) {
                for (QAbstractButton* b : d->findChild<QDialogButtonBox*>()->buttons())
                    accept << b->text();
            });
    QCOMPARE(accept, QStringList({Form1->GetLangString(L::Choose), Form1->GetLangString(L::Cancel)}));
}

QTEST_MAIN(ToolkitWordsTest)
#include "tst_toolkit_words.moc"
