#pragma once
// The split window: a second editor docked at the right of the editor tabs (Panel55 with its
// splitter Splitter1) for reading or editing another file beside the active tab: a copy of
// the current tab, a file chosen in a dialog, or a file picked in the folder view. It is no
// tab; its text is written only by its own Save As, in the encoding the file was read in, and
// leaving it with unsaved edits asks first.
//
// Also the bookmark bar of the second status line: Del removes every bookmark of the active
// tab, the buttons 1 to 9 go to its bookmarks counted from the top of the text.

#include "platform/text_codec.h"

#include <QObject>
#include <QString>

class QAction;
class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;
class QWidget;
class TCodeEditor;
class TForm1;

class TSplitWindow : public QObject {
    Q_OBJECT
public:
    explicit TSplitWindow(TForm1* form);

    // --- split window ---
    void MenuItem428Click();   // View > Split Window (Ctrl+F9): show or hide
    void SpeedButton37Click(); // X
    void MenuItem426Click();   // tab popup: Copy to Split Window
    void BitBtn27Click();      // Open
    void BitBtn38Click();      // Save As
    // Reads a file into the split window and shows it (the folder view's Open in Split Window).
    bool OpenFile(const QString& Path);
    bool IsShown() const;
    // True when the text may be dropped: nothing unsaved, or the user agreed.
    bool MayDropText();
    bool Modified() const { return modified_; }

    // --- bookmark bar ---
    void BitBtn28Click();        // Del
    void BitBtn29Click(int N);   // the numbered buttons 1..9

    QWidget* Panel55 = nullptr;
    QSplitter* Splitter1 = nullptr;
    TCodeEditor* SynEdit3 = nullptr;
    QLabel* Label86 = nullptr;  // file name
    QLabel* Label87 = nullptr;  // its folder
    QPushButton* BitBtn27 = nullptr;
    QPushButton* BitBtn38 = nullptr;
    QToolButton* SpeedButton37 = nullptr;
    QAction* MenuItem428 = nullptr;
    int Label86Tag = 0;  // 1 once a file name is known

private:
    void build();
    void attachToFrame();
    void setText(const QString& text, const QString& path, const vx::DetectedEncoding& encoding);
    // After the editor took the text of `path`: the caret at its start, no bookmarks, the labels.
    void tookText(const QString& path, const vx::DetectedEncoding& encoding);
    // Reads a file into the split window; an unreadable file is reported and false returned.
    bool readFile(const QString& path);
    QString lang(int line, const char* english) const;

    TForm1* form_;
    vx::DetectedEncoding encoding_;
    bool modified_ = false;
    bool sized_ = false;
};
