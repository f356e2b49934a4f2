#pragma once
// Spell checking of the editor tabs: the Spell Checker menu and its switches, the spell
// language with the status-bar label, the checks (automatic after edits, and on demand with
// F9, F10, F11 and the toolbar buttons), the marks of unknown words in their two looks, and
// the suggestions of the editor popup.
//
// The checks ask the binding window (TForm32, the global Form32); without it nothing is
// marked. The automatic check is coalesced: edits in quick succession are checked once,
// shortly after the first of them. It checks the lines shown, with a screen above and below
// them, and those around the caret, whatever the size of the text: whether they start inside
// a block comment opened above them is known from the states of the lines kept with the
// editor (analysis/spell_line_states.h). Marks are painted on those lines only, and the
// lines that come into view when the view moves (scrolling, a bigger window, another tab) are
// checked or painted then. A check of a whole file (the menu's, and the automatic one when
// it reads the whole file) splits the text into words on a thread of its own: the window
// answers meanwhile, and the menu's shows its progress with Cancel.

#include "analysis/spell_lexer.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressDialog;
class QTimer;
class TCodeEditor;
class TForm1;
class TForm32;

// The look of a tab's marks.
struct TSpellLook {
    QColor Back;   // box behind the word; invalid for none
    QColor Fore;   // text colour; invalid for none
    QColor Frame;  // frame colour
    bool FrameAround = false;  // around the word, else below it
    bool Waved = true;         // a wavy line, else a solid one
    static TSpellLook Normal();
    static TSpellLook SuperGlow();
};

class TSpellChecking : public QObject {
    Q_OBJECT
public:
    explicit TSpellChecking(TForm1* form);
    ~TSpellChecking() override;

    // Binds the library and loads the dictionary (start-up); releases it (shutdown).
    void InitSpellChecker();
    void DeinitSpellChecker();

    // --- checks ---
    void CheckFile(bool Auto);      // the rule set of the active tab's file kind
    void CheckFileFull(bool Auto);  // all four parts
    void CheckActualFileD(bool Auto);
    void CheckActualFileNoneD(bool Auto);
    void CheckActualFile(bool Auto, bool CBody, bool CStrings, bool CLong, bool CShort, bool C50);
    // The automatic check of the active tab, soon (edits in quick succession give one check).
    void CheckFileSoon();
    // Runs what is waiting for the timer now (tests and shutdown).
    void FlushPending();
    // A check or a painting of marks waits, or a check of a whole file runs.
    bool IsCheckPending() const;
    // The check of a whole file (or of the 50 lines from the caret) that runs, and its end
    // without a result.
    bool IsFileCheckRunning() const;
    void CancelFileCheck();
    // The window that shows the progress of a check from the menu (while one runs).
    QProgressDialog* FileCheckProgress() const;

    // --- looks ---
    void CheckerSet(int Index, const TSpellLook& Look);
    void CheckersAllSet(const TSpellLook& Look);
    void CheckerSetTo(int Index, bool IsSuperGlow);
    void CheckersAllSetTo(bool IsSuperGlow);
    // Marks every whole-word occurrence of the editor's terms on the lines shown (with their
    // margin) and those around the caret.
    void PaintMarks(TCodeEditor* Editor);

    // --- language ---
    void SpellLanguageChange(int Which, bool AllowSave);
    void Label85Click();        // pops up PopupMenu9 at the mouse
    void FillPopupMenu9();      // a copy of the Language submenu
    QMenu* PopupMenu9 = nullptr;

    // --- suggestions ---
    // Fills MenuItem370 for the word under `globalPos` of the active tab's editor.
    void PopupMenu1Popup(const QPoint& globalPos);
    // Replaces the word the suggestions were made for by `Suggestion`.
    void MenuItemSpell(const QString& Suggestion);
    QMenu* MenuItem370 = nullptr;
    int CheckWordStart = 0;  // bytes joined on the left of the word (the apostrophe included)
    int CheckWordEnd = 0;    // the same on the right

    // --- menu handlers ---
    void MenuItem373Click();  // Activated
    void MenuItem375Click();  // Non-D files full check
    void MenuItem376Click();  // code
    void MenuItem377Click();  // strings
    void MenuItem378Click();  // line comments
    void MenuItem379Click();  // block comments
    void MenuItem400Click();  // whole file while typing
    void MenuItem390Click();  // 50 lines only
    void MenuItem401Click();  // Super Glow

    QLabel* Label85 = nullptr;
    int ChecksDone = 0;  // checks run so far (diagnostics and tests)
    double LongestTurnMs = 0;  // the longest the automatic checks held the event loop at a time (diagnostics)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindMenus();
    void toggle(const char* item, bool& field);
    QAction* action(const char* name) const;
    QString lang(int n, const char* english) const;
    void showLanguage(int which);  // menu marks and the label
    void attach(TCodeEditor* editor);
    void onTimer();
    // The automatic check of the lines of `editor` shown; false when the state above them is
    // not known yet (it is worked out a piece at a time, and the check runs again).
    bool checkView(TCodeEditor* editor, const vx::SpellParts& parts);
    QStringList unknownWords(const QStringList& words) const;
    void viewMoved(TCodeEditor* editor);
    void onViewTimer();
    struct FileCheck;
    void startFileCheck(TCodeEditor* editor, const vx::SpellParts& parts, int firstLine, int lastLine, bool quiet);
    void stepFileCheck();
    void endFileCheck(bool apply);

    TForm1* form_;
    TForm32* host() const;
    QTimer* timer_ = nullptr;
    bool checkPending_ = false;
    QList<QPointer<TCodeEditor>> paintPending_;
    QTimer* viewTimer_ = nullptr;
    QList<QPointer<TCodeEditor>> viewPending_;
    QTimer* fileTimer_ = nullptr;
    std::unique_ptr<FileCheck> fileCheck_;

    // The word the suggestions were made for.
    QPointer<TCodeEditor> suggestEditor_;
    int suggestStart_ = -1;
    int suggestEnd_ = -1;
    QByteArray suggestText_;
};
