#include "editor/ui/file_commands.h"

#include "app/app_paths.h"
#include "app/text_files.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/encodings.h"
#include "editor/file_text.h"
#include "editor/files_search.h"
#include "editor/open_question.h"
#include "editor/tab_file_save.h"
#include "editor/tab_lists.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_tabs.h"
#include "app/ui/controls.h"
#include "editor/ui/new_file_window.h"
#include "editor/ui/project_window.h"
#include "editor/ui/tab_loading_window.h"
#include "platform/file_io.h"
#include "platform/path_resolver.h"
#include "platform/system_code_page.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <utility>

namespace {

// Language lines of the questions about code pages, replacing and converting.
constexpr int LineLossyCodePage = 951;
constexpr int LineSaveAsUtf8Bom = 952;
constexpr int LineLossyBytes = 953;
constexpr int LineReplaceExisting = 954;
constexpr int LineConvertModified = 955;
constexpr int LineNotAFileName = 1000;
constexpr int LineOldFileKept = 1002;
constexpr int LineWrittenWhileModified = 1003;
constexpr int LineKeepMyText = 1004;
constexpr int LineTakeFileText = 1005;
constexpr int LineChangedOnDisk = 1006;
constexpr int LineOverwrite = 1007;
constexpr int LineOldFileChanged = 1011;
constexpr int LineConversionUnencodable = 1012;
constexpr int LineConversionUndecodable = 1013;
constexpr int LineConvertAnyway = 1014;
constexpr int LineLastTabsNotOpened = 1090;
constexpr int LineReadInCodePage = 1251;
constexpr int LineReadAsOther = 1252;
constexpr int LineStoredAsShown = 1253;
constexpr int LineMisreadStays = 1257;
constexpr int LineTakenOffReopenList = 1091;
constexpr int LineReload = 65;
constexpr int LineNoLongerExists = 103;
constexpr int LineCancel = 68;
constexpr int LineNotText = 1211;
constexpr int LineVeryLarge = 1212;
constexpr int LineTabCosts = 1213;
constexpr int LineOpenAnyway = 1214;
constexpr int LineOpenAsText = 1215;
constexpr int LineLongLine = 1218;
constexpr int LineHasLongLine = 1239;
constexpr int LineWrittenNotConfirmed = 1358;

constexpr int LineTabCostsQuickly = 1258;
constexpr int LineBytesUnit = 1259;

// A read ahead of a load that takes longer than this shows the notice.
constexpr int NoticeAfterMs = 200;

// The one file commands object that follows the program's own writes.
TFileCommands* followingWrites = nullptr;

QString lineOr(int line, const char* english)
{
    return Form1 ? Form1->GetLangStringOr(line, english) : QString::fromUtf8(english);
}

QString textLossyBytes(const QString& path, const QList<char32_t>& chars)
{
    return path + QStringLiteral("\n\n") +
           lineOr(LineLossyBytes, "The text holds characters that have no single byte in this tab:") +
           QLatin1Char(' ') + vx::listCharacters(chars) + QStringLiteral("\n\n") +
           lineOr(LineSaveAsUtf8Bom, "Save the file as UTF-8 with a byte-order mark instead?");
}

QString textConvertModified(const QString& path)
{
    return path + QStringLiteral("\n\n") +
           lineOr(LineConvertModified, "The tab has unsaved changes. The conversion reads the file as last saved "
                                       "and replaces them. Convert it anyway?");
}

// Byte values for a message, each with the character it shows as in `codePage`: "E4 (ä) F6 (ö)".
QString listBytes(const QByteArray& bytes, const QByteArray& codePage, int max = 12)
{
    QStringList parts;
    for (qsizetype i = 0; i < bytes.size() && i < max; ++i) {
        const QString shown = vx::decodeWithCodePage(bytes.mid(i, 1), codePage);
        const uint value = static_cast<unsigned char>(bytes.at(i));
        QString part = QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        if (!shown.isEmpty() && shown.at(0).isPrint())
            part += QStringLiteral(" (") + shown + QLatin1Char(')');
        parts.append(part);
    }
    if (bytes.size() > max)
        parts.append(QStringLiteral("..."));
    return parts.join(QLatin1Char(' '));
}

QString textConversionLoses(const QString& path, const vx::EncodingConversion& c, const QByteArray& codePage)
{
    QString text = path + QStringLiteral("\n");
    if (!c.undecodable.isEmpty())
        text += QLatin1Char('\n') +
                lineOr(LineConversionUndecodable, "These bytes of the file are no characters in the encoding it is "
                                                  "read as and would become \"\uFFFD\":") +
                QLatin1Char(' ') + listBytes(c.undecodable, codePage);
    if (!c.unencodable.isEmpty())
        text += QLatin1Char('\n') +
                lineOr(LineConversionUnencodable, "The chosen encoding cannot hold these characters; they would "
                                                  "become \"?\":") +
                QLatin1Char(' ') + vx::listCharacters(c.unencodable);
    return text + QStringLiteral("\n\n") + lineOr(LineConvertAnyway, "Convert anyway?");
}

QString textWrittenWhileModified(const QString& path)
{
    return path + QStringLiteral("\n\n") +
           lineOr(LineWrittenWhileModified, "The file was changed on disk while this tab holds unsaved changes.");
}

QString textChangedOnDisk(const QString& path)
{
    return path + QStringLiteral("\n\n") +
           lineOr(LineChangedOnDisk, "The file has changed on disk since this tab read or saved it. Overwrite it "
                                     "with the text of the tab?");
}

QString folderPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QFileInfo(path).absolutePath() + QLatin1Char('/');
    return path.left(slash + 1);
}

QString namePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

QString ReplaceExistingQuestion(const QString& path)
{
    return path + QStringLiteral("\n\n") + lineOr(LineReplaceExisting, "The file already exists. Replace it?");
}

QString LossySaveQuestion(const QString& path, const QByteArray& codePage, const QList<char32_t>& chars,
                          const QByteArray& readIn)
{
    const QString page = QString::fromLatin1(codePage);
    const QString listed = vx::listCharacters(chars);
    QString text = path + QStringLiteral("\n\n");
    if (readIn.isEmpty()) {
        text += lineOr(LineLossyCodePage, "The text holds characters that the code page cannot store") +
                QStringLiteral(" (%1): %2").arg(page, listed);
    } else if (readIn == codePage) {
        text += lineOr(LineReadInCodePage, "The file was read in the code page %1, and a save writes it in that code "
                                           "page. %1 cannot store these characters of the text:")
                    .replace(QLatin1String("%1"), page) +
                u' ' + listed + QStringLiteral("\n\n") +
                lineOr(LineMisreadStays, "If letters of the file look wrong, it was written in another code page, and "
                                         "UTF-8 + BOM would keep them wrong for good.");
    } else {
        text += lineOr(LineReadAsOther, "The file was read as %1, and a save writes it in the code page %2, which "
                                        "cannot store these characters of the text:")
                    .replace(QLatin1String("%1"), QString::fromLatin1(readIn))
                    .replace(QLatin1String("%2"), page) +
                u' ' + listed;
    }
    return text + QStringLiteral("\n\n") +
           lineOr(LineStoredAsShown, "UTF-8 + BOM stores the text as it is shown now. Cancel leaves the file as it "
                                     "is.") +
           QLatin1Char(' ') + lineOr(LineSaveAsUtf8Bom, "Save the file as UTF-8 with a byte-order mark instead?");
}

bool AskUtf8BomInstead(QWidget* parent, const QString& question)
{
    return DialogService::instance().askChoice(
               parent, question,
               {{QStringLiteral("UTF-8 + BOM"), DialogService::Destroys}, {lineOr(68, "Cancel"), DialogService::Keeps}},
               1) == 0;
}

TFileCommands::TFileCommands(TForm1* form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("FileCommands"));
    // While a step goes on, the tabs follow no write of the program: they follow once it is over.
    connect(&steps_, &vx::StepQueue::runningChanged, this, [this](bool running) { HoldFollowing(running); });
    form_->Tabs()->Hooks.ReopenAdd = [this](const QString& path) { ReopenAdd(path); };
    followingWrites = this;
    vx::setFileWrittenObserver([](const QString& path) {
        if (followingWrites)
            followingWrites->fileWritten(path);
    });
}

TFileCommands::~TFileCommands()
{
    if (followingWrites == this)
        followingWrites = nullptr;
}

QString TFileCommands::lang(int n) const
{
    return form_->GetLangString(n);
}

int TFileCommands::activeIndex() const
{
    return form_->ActiveTabIndex();
}

void TFileCommands::setActive(int index)
{
    form_->Tabs()->Activate(index);
}

QString TFileCommands::tabPath(int index) const
{
    return Edits[index].FilePath + Edits[index].FileName;
}

QString TFileCommands::tabText(int index) const
{
    return Edits[index].Edit ? Edits[index].Edit->text() : QString();
}

void TFileCommands::putText(int index, const QString& text)
{
    if (Edits[index].Edit)
        Edits[index].Edit->setTextSilently(text);
}

void TFileCommands::markChanged(int index, bool changed)
{
    // Unchanged: the text is the file's, the state that undo and redo can come back to.
    if (!changed && Edits[index].Edit)
        Edits[index].Edit->setModified(false);
    Edits[index].Changed = changed;
    form_->SetLabelsModified(index);
}

QWidget* TFileCommands::boxParent() const
{
    return asker_ ? asker_ : static_cast<QWidget*>(form_);
}

bool TFileCommands::HoldsBytes(int Index) const
{
    return Index >= 0 && Index < Edits.size() && !Edits[Index].WriteCodePage.isEmpty();
}

// ---------------------------------------------------------------------------------------
// Opening and reloading

bool TFileCommands::OpenFile(const QString& FileName, bool IsAnsi)
{
    return openFile(FileName, IsAnsi, nullptr);
}

bool TFileCommands::openFile(const QString& FileName, bool IsAnsi, QString* failure)
{
    // A load or a save is going on (the window answers while a large file is read or
    // written), or files that came before wait for their turn: this file opens, or its tab
    // reloads, after them.
    if (StepsBusy()) {
        AfterStep(this, [this, FileName, IsAnsi] { openFileNow(FileName, IsAnsi, nullptr); });
        return false;
    }
    // One step from the question to the new tab: what is handed over meanwhile opens after it.
    const Step step(this);
    return openFileNow(FileName, IsAnsi, failure);
}

void TFileCommands::OpenFiles(const QStringList& FileNames, bool IsAnsi)
{
    AfterStep(this, [this, FileNames, IsAnsi] {
        for (const QString& f : FileNames)
            openFileNow(f, IsAnsi, nullptr);
    });
}

bool TFileCommands::openFileNow(const QString& FileName, bool IsAnsi, QString* failure)
{
    for (int i = 0; i < Edits.size(); ++i) {
        if (tabPath(i) != FileName)
            continue;
        setActive(i);
        if (!IsAnsi) {
            reloadFileNow(i);
        } else if (!QFileInfo::exists(FileName)) {
            form_->TellMe(TellFileDoesNotExist);
        } else if (!Edits[i].Changed || form_->AreYouSure(SureReload, nullptr, DialogService::Destroys, FileName)) {
            // Asked for the bytes: the tab takes them, not a decoded text.
            reloadTab(i, vx::RawByteView::forCodePage(Edits[i].CodePage));
        }
        if (form_->Tabs()->Hooks.NewTreeNodeA)
            form_->Tabs()->Hooks.NewTreeNodeA(i, true);
        return true;
    }

    // The file is read before a tab exists, so a file that cannot be read leaves no tab
    // bound to its path (a later save would write the empty text over it).
    const QByteArray codePage = vx::systemAnsiCodePage();
    const vx::RawByteView view = vx::RawByteView::forCodePage(codePage);
    vx::TabFileLoad load(FileName, codePage, IsAnsi ? std::optional<vx::RawByteView>(view) : std::nullopt);
    QString error = load.open();
    bool asked = false;
    if (error.isEmpty() && !MayOpenAsText(FileName, load, nullptr, &asked)) {
        error = load.error();
        if (error.isEmpty())
            return false;  // not opened: the answer, or the reading was stopped
    }
    std::unique_ptr<TCodeEditor> editor;
    if (error.isEmpty()) {
        editor = std::make_unique<TCodeEditor>();
        const bool loaded = LoadIntoEditor(*editor, load, FileName, error);
        if (!loaded && error.isEmpty())
            return false;  // stopped by the user
    }
    if (!error.isEmpty()) {
        if (failure)
            *failure = error;
        else
            DialogService::instance().showError(form_, FileName + QStringLiteral("\n") + error);
        return false;
    }

    const QString name = namePart(FileName);
    const qint64 textBytes = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    form_->NewFile(name, editor.release());
    const int i = activeIndex();
    Edits[i].FileName = name;
    Edits[i].FilePath = folderPart(FileName);
    Edits[i].Changed = false;
    Edits[i].CodePage = codePage;
    Edits[i].WriteCodePage = IsAnsi ? view.codePage() : QByteArray();
    Edits[i].ReadIn = IsAnsi ? QByteArray() : load.readIn();
    Edits[i].Disk = load.stamp();
    Edits[i].OpenedAfterQuestion = asked;
    Edits[i].ReadAdvice = vx::adviseOpening(load.shape(), Settings.SpellCheck.Activated);
    Edits[i].PassesLeftOut = textBytes > WholeTextPassesMaxBytes;
    form_->Tabs()->FinishNamedTab();
    form_->OnEditsChange();
    if (Settings.SpellCheck.Activated && form_->Tabs()->Hooks.CheckFile)
        form_->Tabs()->Hooks.CheckFile(true);
    return true;
}

QString TFileCommands::sizeText(qint64 bytes) const
{
    return vx::sizeText(bytes, vx::interfaceLocale(Settings.Language), lineOr(LineBytesUnit, "%1 B"));
}

QString TFileCommands::OpenQuestion(const QString& path, const vx::OpenAdvice& advice) const
{
    QString text =
        path + QStringLiteral("\n\n") +
        (advice.binary  ? lineOr(LineNotText, "This file does not look like text: it holds zero bytes, as programs, "
                                              "pictures and archives do.")
         : advice.large ? lineOr(LineVeryLarge, "This file is very large.")
                        : lineOr(LineHasLongLine, "This file has a very long line.")) +
        QStringLiteral(" (") + sizeText(advice.size) + QStringLiteral(")\n");
    if (advice.longLine)
        text += lineOr(LineLongLine, "One of its lines is %1 long: showing a line that long can take minutes.")
                    .arg(sizeText(advice.longestLine)) +
                QStringLiteral("\n");
    const QString memory = sizeText(advice.memoryBytes);
    text += (advice.takesAWhile
                 ? lineOr(LineTabCosts, "In a tab it takes about %1 of memory, and opening it takes a while.")
                 : lineOr(LineTabCostsQuickly, "In a tab it takes about %1 of memory."))
                .arg(memory) +
            QStringLiteral("\n\n") + lineOr(LineOpenAnyway, "Open it as text anyway?");
    return text;
}

bool TFileCommands::MayOpenAsText(const QString& path, vx::TabFileLoad& load, QWidget* parent, bool* asked,
                                  const vx::OpenAdvice* before)
{
    if (asked)
        *asked = false;
    // The longest line is measured on a thread of its own, with the stamp of the file's bytes;
    // the window goes on painting meanwhile.
    if (!measureFile(path, load))
        return false;
    const vx::OpenAdvice advice = vx::adviseOpening(load.shape(), Settings.SpellCheck.Activated);
    if (!advice.ask())
        return true;
    if (asked)
        *asked = true;
    // Read again into an editor that holds it already: what the user took on then is not
    // asked about again.
    if (before && !advice.askBeyond(*before))
        return true;
    // The user opened this very file as text in the last run: it is not asked about again.
    if (const auto it = answeredLastRun_.constFind(path); it != answeredLastRun_.cend()) {
        const vx::DiskStamp now = load.stamp();
        if (it->size == now.size && it->hash == now.hash)
            return true;
    }
    // The notice of the tabs being reopened stays above other windows: it makes way while
    // the question is open.
    const bool notice = Form17 && Form17->isVisible();
    if (notice)
        Form17->hide();
    const auto back = qScopeGuard([&] {
        if (notice)
            Form17->show();
    });
    // Opening is given by a click alone, as an answer that may cost work is: a binary file
    // saved from a tab, or a program that runs out of memory, is not what a key press that
    // was meant for something else should bring.
    return DialogService::instance().askChoice(parent ? parent : boxParent(), OpenQuestion(path, advice),
                                               {{lineOr(LineOpenAsText, "Open as text"), DialogService::Destroys},
                                                {lineOr(LineCancel, "Cancel"), DialogService::Keeps}},
                                               1) == 0;
}

bool TFileCommands::measureFile(const QString& path, vx::TabFileLoad& load)
{
    if (load.measured())
        return load.error().isEmpty();
    bool measured = false;
    // Read from memory, hundreds of megabytes take a fraction of a second: the notice shows
    // only when it takes longer.
    const bool done = runOffThread(path, load.size(), NoticeAfterMs, false,
                                   [&](const std::atomic<bool>& stop, std::atomic<qint64>& read) {
                                       measured = load.measureRest(&stop, &read);
                                   });
    return done && measured;
}

bool TFileCommands::runOffThread(const QString& path, qint64 size, int noticeAfterMs, bool saving,
                                 const OffThreadWork& work)
{
    // Files handed over meanwhile wait for the end. The step's stop is its own: the Cancel of
    // a load within a save stops the load alone.
    const Step step(this);
    const std::atomic<bool>& stop = step.stop();
    std::atomic<qint64> done = 0;
    bool shown = false;
    QMetaObject::Connection cancel;
    const auto show = [&] {
        if (!Form17 || shown)
            return;
        shown = true;
        if (!Form17->isVisible())  // (reopening the last tabs has set its texts)
            Form17->SetTexts([this](int n) { return lang(n); });
        // Cancel stops the work at once, whenever the event loop delivers it.
        cancel = connect(Form17, &TForm17::LoadCancelRequested, this, [this, id = step.id()](quint64 cancelled) {
            if (cancelled == id)
                steps_.cancel(id);
        });
        Form17->LoadBegin(path, size, saving ? TForm17::FileAction::Save : TForm17::FileAction::Open, step.id());
        QCoreApplication::processEvents();
    };
    const auto end = qScopeGuard([&] {
        if (!shown)
            return;
        disconnect(cancel);
        // The last block shown as done, before the notice goes.
        Form17->LoadRead(done);
        Form17->repaint();
        Form17->LoadEnd();
    });
    if (noticeAfterMs <= 0)
        show();  // before the work makes room for anything
    std::exception_ptr failed;
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    // (Where no thread can be had, the work runs here before the wait, the notice shown or not.)
    watcher.setFuture(vx::startOnThreadOrHere([&] {
        try {
            work(stop, done);
        } catch (...) {
            failed = std::current_exception();
        }
    }));
    if (!shown) {
        // Until the notice (which holds the other windows) shows, the windows paint but take
        // no input.
        QTimer::singleShot(noticeAfterMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!watcher.isFinished())
            show();
    }
    if (!watcher.isFinished()) {
        QTimer progress;
        connect(&progress, &QTimer::timeout, this, [&] {
            if (shown)
                Form17->LoadRead(done);
        });
        progress.start(50);
        loop.exec(shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    watcher.waitForFinished();
    if (failed)
        std::rethrow_exception(failed);  // what went wrong on the thread goes on from here
    return !stop;
}

bool TFileCommands::LoadIntoEditor(TCodeEditor& editor, vx::TabFileLoad& load, const QString& path, QString& error)
{
    // What the load costs goes by the file's longest line.
    if (!measureFile(path, load)) {
        error = load.error();
        return false;
    }
    const qint64 size = load.size();
    const vx::FileShape shape = load.shape();
    const qint64 expected = qint64(double(size) * shape.textPerByte);
    const QString noMemory = lineOr(vx::LineNoMemoryForText, "There is not enough memory for the text of the file.");
    bool enoughMemory = true;
    // The file's blocks into the editor's loader, until the end, a failed read or a stop.
    const auto readAll = [&](const std::atomic<bool>& stop, std::atomic<qint64>& done) {
        try {
            editor.LoadBegin(expected + expected / 64 + 4096);
            vx::TabFileLoad::Piece piece;
            while (!stop && load.next(piece)) {
                if (!editor.LoadAppend(piece.keep, piece.utf8)) {
                    enoughMemory = false;
                    return;
                }
                done = load.position();
            }
        } catch (const std::exception&) {  // no room for a text this large
            enoughMemory = false;
        }
    };

    // The files handed over meanwhile open after this one, in the order they came.
    const Step step(this);
    // A load that takes a while runs on a thread of its own: the notice shows, and the windows
    // repaint, before the editor makes room for the text (for hundreds of megabytes that alone
    // takes seconds), and Cancel stops it between two blocks. What the editor component then
    // does with the text (laying a long line out) runs where the component runs.
    if (Form17 &&
        (size > vx::ShownProgressBytes || vx::adviseOpening(shape, Settings.SpellCheck.Activated).takesAWhile)) {
        if (!runOffThread(path, size, 0, false, readAll)) {
            editor.LoadCancel();
            error.clear();
            return false;
        }
    } else {
        std::atomic<bool> never = false;
        std::atomic<qint64> done = 0;
        readAll(never, done);
    }
    if (!enoughMemory) {
        editor.LoadCancel();
        error = noMemory;
        return false;
    }
    error = load.error();
    if (!error.isEmpty()) {
        editor.LoadCancel();
        return false;
    }
    const vx::LineBreaksSeen breaks = load.lineBreaks();
    if (!editor.LoadEnd(breaks.crLf ? TCodeEditor::EolWindows
                        : breaks.lf ? TCodeEditor::EolUnix
                        : breaks.cr ? TCodeEditor::EolMac
                                    : TCodeEditor::EolWindows)) {
        error = noMemory;
        return false;
    }
    return true;
}

void TFileCommands::IfOpenFile(const QString& FileName)
{
    const int i = IndexOfTabPath(FileName);
    if (i >= 0)
        setActive(i);
    else
        OpenFile(FileName, false);
}

void TFileCommands::ReloadFile()
{
    const int i = activeIndex();
    if (i < 0)
        return;
    if (StepsBusy()) {
        const QString path = tabPath(i);
        AfterStep(this, [this, path] { openFileNow(path, false, nullptr); });
        return;
    }
    const Step step(this);
    reloadFileNow(i);
}

void TFileCommands::reloadFileNow(int i)
{
    const QString path = tabPath(i);
    if (!QFileInfo::exists(path)) {
        form_->TellMe(TellFileDoesNotExist);
        return;
    }
    if (Edits[i].Changed && !form_->AreYouSure(SureReload, nullptr, DialogService::Destroys, path))
        return;
    // A decoded tab that holds what it read from a file that still holds those bytes has
    // nothing to take (the file is compared block by block, never held whole).
    if (!Edits[i].Changed && Edits[i].WriteCodePage.isEmpty() &&
        vx::diskStateOf(Edits[i].Disk, path) == vx::DiskState::Same) {
        form_->OnEditsChange();
        if (Settings.SpellCheck.Activated && form_->Tabs()->Hooks.CheckFile)
            form_->Tabs()->Hooks.CheckFile(true);
        return;
    }
    reloadTab(i, std::nullopt);
}

bool TFileCommands::reloadTab(int index, std::optional<vx::RawByteView> view)
{
    const QString path = tabPath(index);
    const quint64 id = Edits[index].Id;
    // Read first: a failed read keeps the tab, its text and its modified mark. A file that
    // became a binary or very large since the tab read it is asked about as an open asks.
    vx::TabFileLoad load(path, Edits[index].CodePage, view);
    QString error = load.open();
    bool asked = false;
    const vx::OpenAdvice before = Edits[index].ReadAdvice;
    if (error.isEmpty() && !MayOpenAsText(path, load, nullptr, &asked, &before)) {
        error = load.error();
        if (error.isEmpty())
            return false;
    }
    index = IndexOfTabId(id);
    if (index < 0)
        return false;
    TCodeEditor* editor = Edits[index].Edit;
    if (error.isEmpty() && editor &&
        (load.size() > vx::ShownProgressBytes ||
         vx::adviseOpening(load.shape(), Settings.SpellCheck.Activated).takesAWhile)) {
        // A large file is read in blocks, with its progress, into a text of its own that takes
        // the place of the tab's (the tab's undo history goes with it).
        const bool loaded = LoadIntoEditor(*editor, load, path, error);
        index = IndexOfTabId(id);
        if (!loaded && error.isEmpty())
            return false;  // stopped by the user: the tab keeps its text
        if (loaded && index >= 0) {
            Edits[index].ReadIn = view ? QByteArray() : load.readIn();
            Edits[index].WriteCodePage = view ? view->codePage() : QByteArray();
            Edits[index].Disk = load.stamp();
            Edits[index].OpenedAfterQuestion = asked;
            Edits[index].ReadAdvice = vx::adviseOpening(load.shape(), Settings.SpellCheck.Activated);
            Edits[index].PassesLeftOut = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) >
                                         WholeTextPassesMaxBytes;
            markChanged(index, false);
            form_->OnEditsChange();
        }
    } else if (error.isEmpty()) {
        const vx::OpenedText t =
            view ? vx::readBytesForEditor(path, *view) : vx::readTextForEditor(path, Edits[index].CodePage);
        error = t.error;
        if (t.ok) {
            Edits[index].OpenedAfterQuestion = asked;
            Edits[index].ReadAdvice = vx::adviseOpening(load.shape(), Settings.SpellCheck.Activated);
        }
        if (t.ok && !view && !HoldsBytes(index)) {
            // Decoded text again: one undo step, which brings back the edits the reload discarded.
            takeFileText(index, t);
        } else if (t.ok) {
            // Bytes, or a byte view that becomes decoded text: the steps of its undo history are
            // steps over bytes, not over this text.
            if (!view)
                Edits[index].ReadIn = t.readIn;
            putText(index, t.text);
            Edits[index].WriteCodePage = view ? view->codePage() : QByteArray();
            Edits[index].Disk = t.stamp;
            markChanged(index, false);
            form_->OnEditsChange();
        }
    }
    if (!error.isEmpty()) {
        DialogService::instance().showError(form_, path + QStringLiteral("\n") + error);
        return false;
    }
    if (!view && Settings.SpellCheck.Activated && form_->Tabs()->Hooks.CheckFile)
        form_->Tabs()->Hooks.CheckFile(true);
    return true;
}

QString TFileCommands::openStartFolder() const
{
    if (!openFolder_.isEmpty() && QFileInfo(openFolder_).isDir())
        return openFolder_;
    // Never the program's own folder, where the picker would start on its own.
    const QString game = vx::toProgramPath(Settings.PathGothic);
    return vx::existingFolderOrHome(
        game.isEmpty() ? QString() : vx::resolveCaseInsensitive(game, QStringLiteral("_work/Data/Scripts")));
}

QStringList TFileCommands::pickFilesToOpen(const QString& caption)
{
    const QStringList files = DialogService::instance().openFileNames(form_, caption, openStartFolder(), QString());
    if (!files.isEmpty())
        openFolder_ = QFileInfo(files.first()).absolutePath();
    return files;
}

void TFileCommands::Button1Click()
{
    OpenFiles(pickFilesToOpen(lang(23)), false);
}

void TFileCommands::MenuItem406Click()
{
    OpenFiles(pickFilesToOpen(lang(23) + QStringLiteral(" ANSI")), true);
}

void TFileCommands::MenuItem58Click()
{
    ReloadFile();
}

// ---------------------------------------------------------------------------------------
// Saving

vx::TabFileSave::Outcome TFileCommands::WriteText(vx::TabFileSave& save, const QString& path, bool stopWhenLossy,
                                                   QWidget* parent)
{
    using Outcome = vx::TabFileSave::Outcome;
    const Step step(this);
    const qint64 size = save.size();
    Outcome outcome = Outcome::Failed;
    if (size <= vx::ShownProgressBytes || !Form17) {
        outcome = save.write(path, stopWhenLossy);
    } else {
        // The notice shows how far the save is from the start and takes Cancel; the pieces are
        // made and written on a thread of their own, so that the window answers meanwhile
        // (whatever would change the file or the text waits for the step).
        runOffThread(path, size, 0, true,
                     [&](const std::atomic<bool>& stop, std::atomic<qint64>& done) {
                         outcome = save.write(path, stopWhenLossy, [&] {
                             done = save.position();
                             return !stop.load();
                         });
                     });
    }
    if (outcome == Outcome::Failed)
        DialogService::instance().showError(parent ? parent : boxParent(), path + QStringLiteral("\n") + save.error());
    return outcome;
}

bool TFileCommands::SaveMyFile(int Index, bool IsAnsi)
{
    return saveTab(Index, IsAnsi, true);
}

// Whether tab `index` may write over what its file holds now: yes when the file is gone or
// holds what the tab read or wrote last; otherwise the user decides.
bool TFileCommands::mayWriteOver(int index)
{
    const QString path = tabPath(index);
    const vx::DiskState state = vx::diskStateOf(Edits[index].Disk, path);
    if (state == vx::DiskState::Missing || state == vx::DiskState::Same)
        return true;
    // The tab was only given a name: a file of that name is not replaced without a question.
    if (!Edits[index].Disk.known)
        return DialogService::instance().askYesNo(boxParent(), ReplaceExistingQuestion(path), DialogService::Destroys);
    const quint64 id = Edits[index].Id;
    const int answer = DialogService::instance().askChoice(
        boxParent(), textChangedOnDisk(path),
        {{lineOr(LineOverwrite, "Overwrite"), DialogService::Destroys},
         {lineOr(LineReload, "Reload"), DialogService::Destroys},
         {lineOr(LineCancel, "Cancel"), DialogService::Keeps}},
        2);
    if (answer == 0)
        return true;
    const int i = IndexOfTabId(id);
    if (answer == 1 && i >= 0) {
        const vx::OpenedText file = readAsTabReads(i);
        if (file.ok)
            takeFileText(i, file);
        else
            DialogService::instance().showError(boxParent(), path + QStringLiteral("\n") + file.error);
    }
    return false;
}

bool TFileCommands::saveTab(int Index, bool IsAnsi, bool askAboutDisk)
{
    if (Index < 0 || Index >= Edits.size())
        return false;
    // One step from the first question to the last byte: what would change the file or the
    // tab meanwhile (a hand-over, a reload, Replace In Files) waits for it.
    const Step step(this);
    const quint64 id = Edits[Index].Id;
    if (askAboutDisk && !mayWriteOver(Index))
        return false;
    Index = IndexOfTabId(id);
    if (Index < 0)
        return false;
    const QString path = tabPath(Index);
    const QByteArray writeCodePage = Edits[Index].WriteCodePage;
    const QByteArray codePage = Edits[Index].CodePage;
    const vx::RawByteView view = vx::RawByteView::forCodePage(writeCodePage.isEmpty() ? codePage : writeCodePage);
    using Form = vx::TabFileSave::Form;
    using Outcome = vx::TabFileSave::Outcome;
    // A tab that shows bytes (opened byte for byte or converted) writes them at every save; a
    // decoded tab saved ANSI has no bytes of its own: its text as it stands, UTF-8.
    const Form form = !writeCodePage.isEmpty() ? Form::Bytes : IsAnsi ? Form::Utf8 : Form::CodePage;
    // The text the tab holds now is the text the save writes, whatever comes meanwhile.
    const std::unique_ptr<TCodeEditor::TextHold> held = Edits[Index].Edit ? Edits[Index].Edit->HoldText() : nullptr;
    vx::TabFileSave save(held ? held->Utf8() : QByteArrayView(), form, codePage, view);
    Outcome written = WriteText(save, path, form != Form::Utf8);
    if (written == Outcome::Lossy) {
        Index = IndexOfTabId(id);
        if (Index < 0)
            return false;
        const QString question = form == Form::Bytes
                                     ? textLossyBytes(path, save.unencodable())
                                     : LossySaveQuestion(path, codePage, save.unencodable(), Edits[Index].ReadIn);
        if (!AskUtf8BomInstead(boxParent(), question))
            return false;
        save.useUtf8WithBom();
        written = WriteText(save, path, false);
    }
    if (written != Outcome::Written)
        return false;
    Index = IndexOfTabId(id);
    if (Index < 0)
        return false;
    Edits[Index].Disk = save.stamp();
    markChanged(Index, false);
    return true;
}

void TFileCommands::Button2Click()
{
    SaveMyFile(activeIndex(), false);
}

void TFileCommands::MenuItem407Click()
{
    SaveMyFile(activeIndex(), true);
}

void TFileCommands::Button4Click()
{
    saveAs(false);
}

void TFileCommands::MenuItem408Click()
{
    saveAs(true);
}

void TFileCommands::saveAs(bool ansi)
{
    const int i = activeIndex();
    if (i < 0)
        return;
    const QString caption = ansi ? lang(26) + QStringLiteral(" ANSI") : lang(26);
    const QString chosen = DialogService::instance().saveFileName(form_, caption, tabPath(i), QString());
    if (chosen.isEmpty())
        return;
    // The tab's own file is saved as Save saves it; another existing file is asked about.
    const bool ownFile = chosen == tabPath(i);
    if (!ownFile && QFileInfo::exists(chosen) &&
        !DialogService::instance().askYesNo(boxParent(), ReplaceExistingQuestion(chosen), DialogService::Destroys))
        return;
    const QString oldName = Edits[i].FileName;
    const QString oldPath = Edits[i].FilePath;
    Edits[i].FileName = namePart(chosen);
    Edits[i].FilePath = folderPart(chosen);
    if (!saveTab(i, ansi, ownFile)) {
        // Nothing was written: the tab stays bound to its former file (and keeps the stamp of a
        // reload it was asked for).
        Edits[i].FileName = oldName;
        Edits[i].FilePath = oldPath;
        form_->SetLabelsModified(i);
        return;
    }
    form_->SetLabelsModified(i);
    if (form_->Tabs()->Hooks.HighlighterOnStart)
        form_->Tabs()->Hooks.HighlighterOnStart();
    // The tab's node in the symbol tree follows the new name.
    form_->TreeNodesRename();
}

bool TFileCommands::RenameTab(int Index, const QString& NewName, QWidget* Asker)
{
    if (Index < 0 || Index >= Edits.size())
        return false;
    QWidget* const outerAsker = asker_;
    asker_ = Asker;
    const auto restore = qScopeGuard([&] { asker_ = outerAsker; });
    const QString name = NewName.isEmpty() ? Edits[Index].FileName : NewName;
    if (!vx::isPlainFileName(name)) {
        DialogService::instance().showError(
            boxParent(), name + QStringLiteral("\n\n") +
                       lineOr(LineNotAFileName, "A file name must not hold \"/\", \"\\\" or \"..\"."));
        return false;
    }
    const QString oldPath = tabPath(Index);
    const QString newPath = Edits[Index].FilePath + name;
    if (newPath == oldPath)
        return SaveMyFile(Index, false);

    // Only a file the tab read or wrote is its own, to be removed after the rename.
    const bool ownsOldFile = Edits[Index].Disk.known;
    // On a file system that ignores letter case, "a.d" and "A.d" are one file.
    const QString oldCanonical = QFileInfo(oldPath).canonicalFilePath();
    const bool sameFile = !oldCanonical.isEmpty() && QFileInfo(newPath).canonicalFilePath() == oldCanonical;
    if (!sameFile && QFileInfo::exists(newPath) &&
        !DialogService::instance().askYesNo(boxParent(), ReplaceExistingQuestion(newPath), DialogService::Destroys))
        return false;

    const QString oldName = Edits[Index].FileName;
    const vx::DiskStamp oldDisk = Edits[Index].Disk;
    Edits[Index].FileName = name;
    // Under another letter case the file is still the tab's own: a change on disk is asked about.
    if (!saveTab(Index, false, sameFile)) {
        // Nothing was written: the tab and the old file stay as they were.
        Edits[Index].FileName = oldName;
        form_->SetLabelsModified(Index);
        return false;
    }
    if (ownsOldFile && !sameFile && QFileInfo(oldPath).isFile()) {
        // A file that changed on disk since the tab read it holds what nobody has seen: kept.
        if (vx::diskStateOf(oldDisk, oldPath) != vx::DiskState::Same) {
            DialogService::instance().inform(
                boxParent(), oldPath + QStringLiteral("\n\n") +
                           lineOr(LineOldFileChanged, "The old file was kept: it has changed on disk since the tab "
                                                      "read it."));
        } else {
            QFile old(oldPath);
            if (!old.remove())
                DialogService::instance().showError(
                    boxParent(), oldPath + QStringLiteral("\n\n") +
                               lineOr(LineOldFileKept, "The file was saved under its new name; the old file could not "
                                                       "be deleted:") +
                               u' ' + old.errorString());
        }
    }
    form_->SetLabelsModified(Index);
    if (form_->Tabs()->Hooks.HighlighterOnStart)
        form_->Tabs()->Hooks.HighlighterOnStart();
    form_->TreeNodesRename();
    return true;
}

void TFileCommands::ToolButton6Click()
{
    const quint64 activeId = activeIndex() >= 0 ? Edits[activeIndex()].Id : 0;
    for (int i = 0; i < Edits.size(); ++i) {
        setActive(i);
        SaveMyFile(i, false);
    }
    const int back = IndexOfTabId(activeId);
    if (back >= 0)
        setActive(back);
}

// ---------------------------------------------------------------------------------------
// Files the program wrote

vx::OpenedText TFileCommands::readAsTabReads(int index) const
{
    const QString path = tabPath(index);
    if (HoldsBytes(index))
        return vx::readBytesForEditor(path, vx::RawByteView::forCodePage(Edits[index].WriteCodePage));
    return vx::readTextForEditor(path, Edits[index].CodePage);
}

void TFileCommands::takeFileText(int index, const vx::OpenedText& file)
{
    if (!HoldsBytes(index))
        Edits[index].ReadIn = file.readIn;
    if (TCodeEditor* e = Edits[index].Edit) {
        e->ReplaceChangedPart(file.text);
        e->ClearChangeMarks();  // the tab holds the file as it is
    }
    Edits[index].Disk = file.stamp;
    markChanged(index, false);
    form_->OnEditsChange();
}

void TFileCommands::fileWritten(const QString& path)
{
    if (QThread::currentThread() != thread()) {
        // Written by a worker (an archive being unpacked): noted on the window's thread.
        QMetaObject::invokeMethod(this, [this, path] { fileWritten(path); }, Qt::QueuedConnection);
        return;
    }
    written_.append(path);
    if (followQueued_)
        return;
    followQueued_ = true;
    // After the handler that writes has ended: a run over many files asks its questions at
    // its end, not between two files.
    QMetaObject::invokeMethod(this, &TFileCommands::FollowWrittenFiles, Qt::QueuedConnection);
}

void TFileCommands::AfterStep(QObject* context, std::function<void()> work)
{
    steps_.run(context, std::move(work));
}

void TFileCommands::HoldFollowing(bool hold)
{
    holds_ = std::max(0, holds_ + (hold ? 1 : -1));
    if (holds_ == 0 && !written_.isEmpty() && !followQueued_) {
        followQueued_ = true;
        QMetaObject::invokeMethod(this, &TFileCommands::FollowWrittenFiles, Qt::QueuedConnection);
    }
}

void TFileCommands::FollowWrittenFiles()
{
    followQueued_ = false;
    if (following_ || holds_ > 0 || written_.isEmpty())
        return;  // a question is open, or a run still writes: the files wait for its end
    following_ = true;
    QStringList paths = written_;
    written_.clear();
    paths.removeDuplicates();
    QList<quint64> tabs;
    for (const TEdit& e : Edits) {
        const QString path = e.FilePath + e.FileName;
        if (std::any_of(paths.cbegin(), paths.cend(), [&](const QString& p) { return vx::isSameFile(p, path); }))
            tabs.append(e.Id);
    }
    for (quint64 id : tabs)
        followFile(id);
    // Files that hold what was written though the disk did not confirm their names: told once,
    // after the command or the run that wrote them.
    const QString unconfirmed = vx::unconfirmedWritesNotice(
        vx::takeUnconfirmedWrites(),
        lineOr(LineWrittenNotConfirmed, "These files hold what was written, but the system could not confirm that "
                                        "it will survive a power cut:"));
    if (!unconfirmed.isEmpty())
        DialogService::instance().showError(form_, unconfirmed);
    following_ = false;
    if (!written_.isEmpty() && !followQueued_) {
        followQueued_ = true;
        QMetaObject::invokeMethod(this, &TFileCommands::FollowWrittenFiles, Qt::QueuedConnection);
    }
}

void TFileCommands::followFile(quint64 id)
{
    int i = IndexOfTabId(id);
    if (i < 0)
        return;
    // The tab's own save, or nothing new: told by going through the file a block at a time,
    // not by reading the whole of it (a large tab's save would be followed by a second copy).
    const vx::DiskStamp& known = Edits[i].Disk;
    if (known.known && vx::diskStateOf(known, tabPath(i)) == vx::DiskState::Same)
        return;
    const vx::OpenedText file = readAsTabReads(i);
    if (!file.ok)
        return;  // gone or unreadable: the tab keeps its text; a save writes it again
    if (known.known && known.size == file.stamp.size && known.hash == file.stamp.hash)
        return;  // nothing new
    if (tabText(i) == file.text) {
        Edits[i].Disk = file.stamp;
        return;
    }
    if (!Edits[i].Changed) {
        takeFileText(i, file);
        return;
    }
    const QString path = tabPath(i);
    const int answer = DialogService::instance().askChoice(
        form_, textWrittenWhileModified(path),
        {{lineOr(LineKeepMyText, "Keep my text"), DialogService::Keeps},
         {lineOr(LineTakeFileText, "Take the file's text"), DialogService::Destroys}},
        0);
    i = IndexOfTabId(id);
    if (i < 0)
        return;
    if (answer == 1) {
        // Undo brings the tab's own text back.
        const vx::OpenedText now = readAsTabReads(i);
        if (now.ok)
            takeFileText(i, now);
    }
    // Kept: the tab still knows that its file changed since it read it, so the next save asks
    // before it writes over what was written.
}

// ---------------------------------------------------------------------------------------
// Encodings

bool TFileCommands::ActualFileOnly() const
{
    return !actualFileOnly_ || actualFileOnly_->isChecked();
}

void TFileCommands::MenuItem238Click()
{
    // The check mark is the state; it is not stored.
    if (actualFileOnly_)
        actualFileOnly_->setChecked(!actualFileOnly_->isChecked());
}

void TFileCommands::MenuItem293Click()
{
    // The check mark is turned and copied into the setting (the settings applier calls this
    // when the mark and the loaded setting differ).
    if (saveIfChanged_) {
        saveIfChanged_->setChecked(!saveIfChanged_->isChecked());
        Settings.EncodingSaveFileIfChanged = saveIfChanged_->isChecked();
    } else {
        Settings.EncodingSaveFileIfChanged = !Settings.EncodingSaveFileIfChanged;
    }
    saveSettings();
}

bool TFileCommands::applyEncodingToTab(int index, int encoding, int direction, QStringList& skipped)
{
    const QString path = tabPath(index);
    const quint64 id = Edits[index].Id;
    if (Edits[index].Changed) {
        if (Settings.EncodingSaveFileIfChanged) {
            if (!SaveMyFile(index, false))
                return false;  // not saved: its edits stay, unconverted
        } else if (!DialogService::instance().askYesNo(form_, textConvertModified(path), DialogService::Destroys)) {
            return false;
        }
        index = IndexOfTabId(id);
        if (index < 0)
            return false;
    }
    const vx::ReadResult r = vx::readWholeFile(path);
    if (!r.ok) {
        skipped.append(path);
        return false;
    }
    const vx::EncodingConversion c = vx::convertEncoding(r.bytes, encoding, direction);
    if (!c.applied)
        return false;
    // What the conversion cannot carry over is said first; without a Yes nothing changes.
    if (!c.lossless()) {
        const bool agreed =
            DialogService::instance().askYesNo(form_, textConversionLoses(path, c, Edits[index].CodePage));
        index = IndexOfTabId(id);
        if (!agreed || index < 0)
            return false;
    }
    // The tab's text now comes from these bytes.
    Edits[index].Disk = vx::DiskStamp::of(r.bytes);
    struct Reading {
        QByteArray writeCodePage, readIn;
    };
    const Reading before{Edits[index].WriteCodePage, Edits[index].ReadIn};
    // Towards UTF-8 the file is read in the chosen encoding; away from it the tab shows bytes.
    const Reading after{c.byteView ? c.viewCodePage : QByteArray(),
                        c.byteView ? before.readIn : vx::encodingConverterName(encoding)};
    if (after.writeCodePage == before.writeCodePage && c.text == tabText(index)) {
        // Neither the text nor what a save writes changes: no step to undo, nothing modified.
        Edits[index].ReadIn = after.readIn;
        return true;
    }
    if (TCodeEditor* e = Edits[index].Edit) {
        if (c.text.contains(QLatin1Char('\n')) || c.text.contains(QLatin1Char('\r')))
            e->setEolMode(TCodeEditor::EolModeOf(c.text));
        // One edit the user can undo; how the tab reads and writes its text goes back and forth
        // with it.
        const auto takes = [id](const Reading& reading) {
            return [id, reading] {
                const int i = IndexOfTabId(id);
                if (i < 0)
                    return;
                Edits[i].WriteCodePage = reading.writeCodePage;
                Edits[i].ReadIn = reading.readIn;
            };
        };
        e->ReplaceChangedPartWithState(c.text, takes(before), takes(after));
    }
    Edits[index].WriteCodePage = after.writeCodePage;
    Edits[index].ReadIn = after.readIn;
    markChanged(index, true);
    return true;
}

void TFileCommands::ApplyEncodingE(int Index, int Encoding, int EncDirection)
{
    if (Index < 0 || Index >= Edits.size())
        return;
    QStringList skipped;
    const quint64 target = Edits[Index].Id;
    if (!ActualFileOnly()) {
        QList<quint64> others;
        for (const TEdit& e : Edits) {
            if (e.Id != target)
                others.append(e.Id);
        }
        for (quint64 id : others) {
            const int i = IndexOfTabId(id);
            if (i >= 0)
                applyEncodingToTab(i, Encoding, EncDirection, skipped);
        }
    }
    const int i = IndexOfTabId(target);
    if (i >= 0)
        applyEncodingToTab(i, Encoding, EncDirection, skipped);
    form_->PageControl1Change();

    if (!skipped.isEmpty())
        DialogService::instance().showError(form_, lang(103) + QStringLiteral("\n") + skipped.join(QLatin1Char('\n')));
}

bool TFileCommands::ApplyEncoding(QString& Text, const QString& PathName, int Encoding, int EncDirection,
                                  bool SaveTemp)
{
    vx::EncodingConversion c;
    if (SaveTemp) {
        // Converted in memory; a temporary file left by an older run goes away.
        if (!PathName.isEmpty() && QFileInfo(PathName).isFile())
            QFile::remove(PathName);
        c = vx::convertEncodingOfText(Text, Encoding, EncDirection);
    } else {
        const vx::ReadResult r = vx::readWholeFile(PathName);
        if (!r.ok) {
            DialogService::instance().showError(form_, PathName + QStringLiteral("\n") + r.error);
            return false;
        }
        c = vx::convertEncoding(r.bytes, Encoding, EncDirection);
    }
    if (!c.applied)
        return false;
    Text = c.text;
    return true;
}

// ---------------------------------------------------------------------------------------
// Tab list and reopen list

void TFileCommands::TabsSave()
{
    if (ApplicationFolder.isEmpty())
        return;
    const QString path = ApplicationFolder + vx::FolderData + vx::FileNameLastTabs;
    if (!Settings.OpenLastTabsOnStart) {
        vx::removeListFile(path);
        return;
    }
    if (Edits.isEmpty())
        return;
    // A tab never saved has no file to reopen: it is left out (an empty path is not listed),
    // so that the next start does not report its name as a file that went missing.
    QStringList paths;
    QHash<QString, vx::DiskStamp> openedAsText;
    for (int i = 0; i < Edits.size(); ++i) {
        paths.append(Edits[i].Disk.known ? tabPath(i) : QString());
        // What the tab last read or wrote: a file that still holds it is not asked about again.
        if (Edits[i].OpenedAfterQuestion && Edits[i].Disk.known)
            openedAsText.insert(tabPath(i), Edits[i].Disk);
    }
    reportListWrite(path, vx::writeListFile(path, vx::encodeTabList(paths, std::max(0, activeIndex()), openedAsText)));
}

void TFileCommands::TabsLoad()
{
    if (ApplicationFolder.isEmpty() || !Settings.OpenLastTabsOnStart)
        return;
    const std::optional<QString> text =
        vx::readListFile(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs, vx::systemAnsiCodePage());
    if (!text)
        return;
    const vx::TabListFile list = vx::parseTabList(*text);
    if (list.lineCount == 0)
        return;

    // One step: files handed over while the tabs reopen open after the last of them.
    const Step step(this);
    if (Form17) {
        Form17->SetTexts([this](int n) { return lang(n); });
        Form17->Begin(list.lineCount);
    }
    QStringList notOpened;  // "path: reason", said once at the end
    answeredLastRun_ = list.openedAsText;
    const auto answered = qScopeGuard([this] { answeredLastRun_.clear(); });
    for (int j = 0; j < list.listed.size(); ++j) {
        const QString& file = list.listed.at(j);
        if (Form17)
            Form17->Step(j, file);
        QString failure;
        if (!QFileInfo(file).isFile())
            notOpened.append(file + QStringLiteral(": ") + lang(LineNoLongerExists));
        // A file that became a binary, very large or long-lined since the last run is asked
        // about as any other open asks; one the user opened as text then only when it holds
        // other bytes now.
        else if (!openFileNow(file, false, &failure) && !failure.isEmpty())
            notOpened.append(file + QStringLiteral(": ") + failure);
        if (Form17)
            Form17->Advance();
    }
    if (Form17)
        Form17->End();
    if (!notOpened.isEmpty())
        DialogService::instance().inform(
            form_, lineOr(LineLastTabsNotOpened, "These files of the last session could not be opened:") +
                       QLatin1Char('\n') + notOpened.join(QLatin1Char('\n')));

    if (!Edits.isEmpty()) {
        QStringList opened;
        for (int i = 0; i < Edits.size(); ++i)
            opened.append(tabPath(i));
        setActive(vx::restoredActivePage(list, opened));
    }
}

void TFileCommands::ReopenSaveAll()
{
    if (ApplicationFolder.isEmpty())
        return;
    const QString path = ApplicationFolder + vx::FolderData + vx::FileNameReopens;
    // An empty list leaves no file behind, or entries reopened meanwhile would come back.
    if (!Settings.ReopenActive || reopen_.isEmpty()) {
        vx::removeListFile(path);
        return;
    }
    const QByteArray bytes = vx::encodeReopenList(reopen_);
    if (bytes.isEmpty()) {  // only entries that cannot be listed
        vx::removeListFile(path);
        return;
    }
    reportListWrite(path, vx::writeListFile(path, bytes));
}

void TFileCommands::reportListWrite(const QString& path, const QString& error)
{
    if (!error.isEmpty())
        DialogService::instance().showError(form_, path + QStringLiteral("\n") + error);
}

void TFileCommands::ReopenLoadAll()
{
    SetTexts();
    if (reopenActive_)
        reopenActive_->setChecked(Settings.ReopenActive);
    if (saveIfChanged_)
        saveIfChanged_->setChecked(Settings.EncodingSaveFileIfChanged);
    if (ApplicationFolder.isEmpty())
        return;
    const QString path = ApplicationFolder + vx::FolderData + vx::FileNameReopens;
    if (!Settings.ReopenActive) {
        vx::removeListFile(path);
        reopen_.clear();
        showReopenItems();
        return;
    }
    if (const std::optional<QString> text = vx::readListFile(path, vx::systemAnsiCodePage()))
        reopen_ = vx::parseReopenList(*text);
    showReopenItems();
}

void TFileCommands::ReopenAdd(const QString& Which)
{
    if (!Settings.ReopenActive || !QFileInfo(Which).isFile())
        return;
    reopen_ = vx::reopenAdded(reopen_, Which);
    showReopenItems();
}

void TFileCommands::ReopenLoadItem(int Item)
{
    if (Item < 0 || Item >= reopen_.size())
        return;
    const QString which = reopen_.at(Item);
    if (!QFileInfo(which).isFile()) {
        // An entry that leads nowhere goes, with any other entry of the same file.
        reopen_.removeAll(which);
        showReopenItems();
        DialogService::instance().inform(
            form_, which + QStringLiteral("\n\n") + lang(LineNoLongerExists) + QLatin1Char(' ') +
                       lineOr(LineTakenOffReopenList, "It was taken off the reopen list."));
        return;
    }
    const QStringList before = reopen_;
    reopen_ = vx::reopenTaken(reopen_, Item);
    showReopenItems();
    if (!OpenFile(which, false) && IndexOfTabPath(which) < 0) {
        // Not opened after all (the question said no): the entry stays.
        reopen_ = before;
        showReopenItems();
    }
}

void TFileCommands::ReopenLoadFile(const QString& Which)
{
    const int item = int(reopen_.indexOf(Which));
    if (item >= 0) {
        ReopenLoadItem(item);
        return;
    }
    if (QFileInfo(Which).isFile())
        OpenFile(Which, false);
}

void TFileCommands::MenuItem113Click()
{
    // As with every check item: the mark is turned and becomes the setting.
    if (reopenActive_) {
        reopenActive_->setChecked(!reopenActive_->isChecked());
        Settings.ReopenActive = reopenActive_->isChecked();
    } else {
        Settings.ReopenActive = !Settings.ReopenActive;
    }
    if (!Settings.ReopenActive)
        MenuItem114Click();
    saveSettings();
}

void TFileCommands::MenuItem114Click()
{
    if (!ApplicationFolder.isEmpty())
        vx::removeListFile(ApplicationFolder + vx::FolderData + vx::FileNameReopens);
    reopen_.clear();
    showReopenItems();
}

void TFileCommands::MenuItem219Click()
{
    ReopenLoadItem(0);
}

void TFileCommands::showReopenItems()
{
    for (int n = 0; n < reopenItems_.size(); ++n) {
        QAction* item = reopenItems_.at(n);
        const bool used = n < reopen_.size();
        // The full path as it stands: an ampersand in it is no shortcut mark.
        item->setText(used ? QString(reopen_.at(n)).replace(QLatin1Char('&'), QStringLiteral("&&")) : QString());
        item->setVisible(used);
    }
}

void TFileCommands::saveSettings()
{
    form_->SettingsSaveByRule();
}

// ---------------------------------------------------------------------------------------
// New File window

bool TFileCommands::NewFileFull(bool ShowExit, bool ForceCreate, bool AllClosed)
{
    if (!Form6)
        return false;
    bool leaving = false;
    Form6->SetTexts([this](int n) { return lang(n); });
    TForm6::Hooks& h = Form6->hooks;
    h.openFiles = [this] { Button1Click(); };
    h.tabCount = [] { return int(Edits.size()); };
    h.openProject = [] {
        // Open Project, then its files; a project read counts even when none of its files
        // could be opened.
        if (!Form9 || !Form9->Button17Click())
            return false;
        Form9->Button22Click();
        return true;
    };
    h.openChangeLog = [this] { OpenFile(ApplicationFolder + vx::FolderSaves + vx::FileChangeLog, false); };
    // Leaving asks about unsaved work on its own way out.
    h.confirmExit = [this] { return form_->AskToLeave(Form6); };
    h.exitProgram = [this, &leaving] {
        // Leaving takes the main window's close path: the lists are written and modified
        // tabs are asked about; a No there keeps the program running.
        leaving = form_->close();
    };
    h.showNoFilePanel = [this](bool on) {
        if (auto* panel = form_->findChild<QWidget*>(QStringLiteral("Panel6")))
            panel->setVisible(on);
    };

    Form6->SetMark(0);
    const int result = ShowExit ? Form6->ShowWithClose(AllClosed) : Form6->ShowWithoutClose(AllClosed);
    h.exitProgram = nullptr;
    if (leaving)
        return false;
    if (Form6->Mark() == 1)
        return true;
    if (result == TForm6::mrCancel && !ForceCreate)
        return false;
    // Forced to create: a cancelled window still gives a tab, under the default name.
    const QString name = result == TForm6::mrCancel ? Form6->DefaultName() : Form6->ChosenName();
    form_->NewFile(name);
    const int i = activeIndex();
    Edits[i].FileName = name;
    Edits[i].FilePath = ApplicationFolder;
    Edits[i].Changed = true;
    form_->Tabs()->FinishNamedTab();
    return true;
}

// ---------------------------------------------------------------------------------------
// Menus

// A menu of the frame: its QMenu is named after the item with "Menu" appended, its menu
// action after the item.
QMenu* TFileCommands::findMenu(const QString& name) const
{
    if (auto* m = form_->findChild<QMenu*>(name + QStringLiteral("Menu")))
        return m;
    return form_->findChild<QMenu*>(name);
}

QMenu* TFileCommands::makeMenu(QMenu* parent, const QString& name, const QString& text, QAction* before)
{
    auto* m = new QMenu(text, form_);
    m->setObjectName(name + QStringLiteral("Menu"));
    m->menuAction()->setObjectName(name);
    if (!parent)
        form_->menuBar()->addMenu(m);
    else if (before && parent->actions().contains(before))
        parent->insertMenu(before, m);
    else
        parent->addMenu(m);
    return m;
}

QAction* TFileCommands::findOrMake(const QString& name, QMenu* menu, const QString& text, QAction* before)
{
    if (auto* found = form_->findChild<QAction*>(name))
        return found;
    auto* a = new QAction(text, menu ? static_cast<QObject*>(menu) : form_);
    a->setObjectName(name);
    if (menu) {
        if (before && menu->actions().contains(before))
            menu->insertAction(before, a);
        else
            menu->addAction(a);
    }
    return a;
}

// A check item whose handler turns the check mark itself, so that a click and a direct call
// of the handler act alike: the click's own toggle is taken back first.
void TFileCommands::bindToggle(QAction* a, void (TFileCommands::*handler)())
{
    BindCheckHandler(a, this, [this, handler] { (this->*handler)(); });
}

void TFileCommands::AttachMenus()
{
    QMenu* fileMenu = findMenu(QStringLiteral("MenuItem9"));
    if (!fileMenu)
        fileMenu = makeMenu(nullptr, QStringLiteral("MenuItem9"), lang(14));
    QAction* fileEnd = form_->findChild<QAction*>(QStringLiteral("MenuItem24"));
    if (!fileEnd)
        fileEnd = form_->findChild<QAction*>(QStringLiteral("MenuItem29"));

    auto bind = [this](QAction* a, void (TFileCommands::*handler)(), const QKeySequence& keys = {}) {
        connect(a, &QAction::triggered, this, handler);
        if (!keys.isEmpty() && a->shortcut().isEmpty())
            a->setShortcut(keys);
    };
    bind(findOrMake(QStringLiteral("MenuItem17"), fileMenu, lang(23) + QStringLiteral(" ..."), fileEnd),
         &TFileCommands::Button1Click, QKeySequence(Qt::CTRL | Qt::Key_O));
    bind(findOrMake(QStringLiteral("MenuItem406"), fileMenu, lang(23) + QStringLiteral(" ANSI ..."), fileEnd),
         &TFileCommands::MenuItem406Click);

    reopenMenu_ = findMenu(QStringLiteral("MenuItem19"));
    if (!reopenMenu_)
        reopenMenu_ = makeMenu(fileMenu, QStringLiteral("MenuItem19"), lang(24), fileEnd);
    const QStringList reopenNames{"MenuItem20",  "MenuItem104", "MenuItem105", "MenuItem106", "MenuItem107",
                                  "MenuItem108", "MenuItem109", "MenuItem110", "MenuItem111", "MenuItem112"};
    reopenItems_.clear();
    for (int n = 0; n < reopenNames.size(); ++n) {
        QAction* item = findOrMake(reopenNames.at(n), reopenMenu_, QString());
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, n] { ReopenLoadItem(n); });
        reopenItems_.append(item);
    }

    bind(findOrMake(QStringLiteral("MenuItem18"), fileMenu, lang(25), fileEnd), &TFileCommands::Button2Click,
         QKeySequence(Qt::CTRL | Qt::Key_S));
    bind(findOrMake(QStringLiteral("MenuItem407"), fileMenu, lang(25) + QStringLiteral(" ANSI"), fileEnd),
         &TFileCommands::MenuItem407Click);
    bind(findOrMake(QStringLiteral("MenuItem21"), fileMenu, lang(26) + QStringLiteral(" ..."), fileEnd),
         &TFileCommands::Button4Click);
    bind(findOrMake(QStringLiteral("MenuItem408"), fileMenu, lang(26) + QStringLiteral(" ANSI ..."), fileEnd),
         &TFileCommands::MenuItem408Click);
    bind(findOrMake(QStringLiteral("MenuItem22"), fileMenu, lang(66), fileEnd), &TFileCommands::ToolButton6Click,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));

    // Tab popup and toolbar entries, where the frame has them.
    const QList<QPair<QString, void (TFileCommands::*)()>> others{
        {QStringLiteral("MenuItem55"), &TFileCommands::Button2Click},
        {QStringLiteral("MenuItem56"), &TFileCommands::Button4Click},
        {QStringLiteral("MenuItem58"), &TFileCommands::MenuItem58Click},
        {QStringLiteral("MenuItem219"), &TFileCommands::MenuItem219Click},
        {QStringLiteral("ToolButton3"), &TFileCommands::Button1Click},
        {QStringLiteral("ToolButton4"), &TFileCommands::Button2Click},
        {QStringLiteral("ToolButton5"), &TFileCommands::Button4Click},
        {QStringLiteral("ToolButton6"), &TFileCommands::ToolButton6Click},
    };
    for (const auto& [name, handler] : others) {
        if (auto* a = form_->findChild<QAction*>(name))
            connect(a, &QAction::triggered, this, handler);
        else if (auto* b = form_->findChild<QAbstractButton*>(name))
            connect(b, &QAbstractButton::clicked, this, handler);
    }

    // Reopen Active and Clear All Reopens are settings: the frame puts them in the Settings
    // menu; they are made beside the reopen entries only when it has not.
    QAction* firstEntry = reopenItems_.value(0);
    reopenActive_ = findOrMake(QStringLiteral("MenuItem113"), reopenMenu_, lang(106), firstEntry);
    QAction* clearReopens = findOrMake(QStringLiteral("MenuItem114"), reopenMenu_, lang(107), firstEntry);
    reopenActive_->setChecked(Settings.ReopenActive);
    bindToggle(reopenActive_, &TFileCommands::MenuItem113Click);
    connect(clearReopens, &QAction::triggered, this, &TFileCommands::MenuItem114Click);

    // The Encoding menu: the two lists of conversions above its two check items.
    QMenu* encoding = findMenu(QStringLiteral("MenuItem234"));
    if (!encoding)
        encoding = makeMenu(nullptr, QStringLiteral("MenuItem234"), lang(489));
    QAction* firstCheck = form_->findChild<QAction*>(QStringLiteral("MenuItem238"));
    QMenu* fromUtf8 = findMenu(QStringLiteral("MenuItem239"));
    if (!fromUtf8)
        fromUtf8 = makeMenu(encoding, QStringLiteral("MenuItem239"), QStringLiteral("UTF8 -> ..."), firstCheck);
    QMenu* toUtf8 = findMenu(QStringLiteral("MenuItem240"));
    if (!toUtf8)
        toUtf8 = makeMenu(encoding, QStringLiteral("MenuItem240"), QStringLiteral("... -> UTF8"), firstCheck);
    if (firstCheck)
        encoding->insertSeparator(firstCheck);
    for (const vx::EncodingInfo& info : vx::encodingTable()) {
        const QString caption = QString::fromLatin1(info.caption);
        const int code = info.code;
        QAction* a1 = findOrMake(QString::fromLatin1(info.itemFromUtf8), fromUtf8, caption);
        connect(a1, &QAction::triggered, this, [this, code] { ApplyEncodingE(activeIndex(), code, vx::EncDirFromUtf8); });
        QAction* a0 = findOrMake(QString::fromLatin1(info.itemToUtf8), toUtf8, caption);
        connect(a0, &QAction::triggered, this, [this, code] { ApplyEncodingE(activeIndex(), code, vx::EncDirToUtf8); });
    }
    actualFileOnly_ = findOrMake(QStringLiteral("MenuItem238"), encoding, lang(490));
    actualFileOnly_->setCheckable(true);
    actualFileOnly_->setChecked(true);
    saveIfChanged_ = findOrMake(QStringLiteral("MenuItem293"), encoding, lang(491));
    saveIfChanged_->setChecked(Settings.EncodingSaveFileIfChanged);
    bindToggle(actualFileOnly_, &TFileCommands::MenuItem238Click);
    bindToggle(saveIfChanged_, &TFileCommands::MenuItem293Click);
    connect(encoding, &QMenu::aboutToShow, this, [this] {
        saveIfChanged_->setChecked(Settings.EncodingSaveFileIfChanged);
    });
    SetTexts();
}

void TFileCommands::SetTexts()
{
    const QString dots = QStringLiteral(" ...");
    const QList<QPair<const char*, QString>> captions{
        {"MenuItem17", lang(23) + dots},
        {"MenuItem406", lang(23) + QStringLiteral(" ANSI") + dots},
        {"MenuItem18", lang(25)},
        {"MenuItem407", lang(25) + QStringLiteral(" ANSI")},
        {"MenuItem21", lang(26) + dots},
        {"MenuItem408", lang(26) + QStringLiteral(" ANSI") + dots},
        {"MenuItem22", lang(66)},
        {"MenuItem113", lang(106)},
        {"MenuItem114", lang(107)},
        {"MenuItem238", lang(490)},
        {"MenuItem293", lang(491)},
    };
    for (const auto& [name, text] : captions) {
        if (auto* a = form_->findChild<QAction*>(QString::fromLatin1(name)))
            a->setText(text);
    }
    if (reopenMenu_)
        reopenMenu_->setTitle(lang(24));
    if (QMenu* encoding = findMenu(QStringLiteral("MenuItem234")))
        encoding->setTitle(lang(489));
}
