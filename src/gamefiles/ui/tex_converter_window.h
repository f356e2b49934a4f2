#pragma once
// TEX Converter window: shows a TEX texture (any of its mip levels) or an ordinary picture,
// paints on it and changes its colours, saves it in any supported format, converts dropped
// files in one go, lists the game's textures folder and dumps a TEX file as text.

#include "app/ui/tool_window.h"
#include "gamefiles/ztex.h"

#include <QComboBox>
#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TLinkLabel;
class TTimer;

// The file on show.
struct TActualFile {
    QString FileNamePath;  // empty when none
    int Width = 0;
    int Height = 0;
    int FileType = 0;  // 0 none, 1 picture, 2 TEX
    QList<vx::ztex::TTexData> TexDatas;  // index = mip level
    int TexFormat = 0;
};

// The converter's picture: stretched over the control or at its natural size.
class TPictureView : public QWidget {
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent = nullptr);

    QImage Picture;
    bool Stretch = true;
    bool HasBitmap() const { return !Picture.isNull() && Picture.width() > 0 && Picture.height() > 0; }
    // Control position to picture position.
    QPoint ToBitmap(const QPoint& ControlPos) const;

Q_SIGNALS:
    void MouseMoved(const QPoint& ControlPos);
    void MousePressed();
    void MouseReleased(const QPoint& ControlPos);
    void EnteredOrLeft();
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
};

// A drop-down of colours.
class TColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorBox(const QString& name, QColor initial, QWidget* parent = nullptr);
    QColor Selected() const;
    void SetSelected(const QColor& colour);
};

class TForm29 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);

    // The converter's current file (FileType 0 none, 1 picture, 2 TEX); redraws the labels.
    void SetActualFile(const QString& FileNamePath, int FileType, int AWidth, int AHeight, int DataLength,
                       int TexFormat);

    // Shows a file by its extension; true when something was loaded.
    bool OpenPicture(const QString& FileName);
    // Writes the picture in the format of FileName's extension; true when written.
    bool SavePicture(const QString& FileName);
    bool OpenTexPicture(const QString& FileName);
    // Writes the picture as TEX (with "-C" when Add -C is on); true when written.
    bool SaveTexPicture(const QString& FileName);
    // Draws level Index of the TEX file on show; a level the file lacks draws nothing.
    void DrawTexPictureFromMemory(int Index);
    // Shows a picture or TEX stored in [Offset, Offset + Size) of an archive, read into
    // memory; EntryName tells the format by its extension. False, with the reason shown,
    // when the range is not inside the archive or the bytes are no picture.
    bool OpenPictureFromOffset(const QString& ArchivePath, qint64 Offset, qint64 Size, const QString& EntryName);
    // Refills the textures tree from Path/_work/Data/Textures/.
    void FillTreeView(const QString& Path);
    void DrawLabelsOfFile();
    void DrawLabelsOfMipmap();
    void DrawRGBXY(int R, int G, int B, int X, int Y);
    void DrawRGBXY(QRgb Color, int X, int Y);
    QRgb ChangeMyColor(QRgb Color);
    void DrawOnImage(int X, int Y);
    // Files dropped on the window: shown, or converted with Automatic Conversion.
    void FilesDropped(const QStringList& Files);

    // Handlers.
    void BitBtn2Click();  // Load
    void BitBtn3Click();  // Save
    void BitBtn5Click();  // Clear
    void BitBtn4Click();  // Export the text dump
    void Button1Click();  // Apply the effect to the whole picture
    void Button2Click();  // reveal the dump panel
    void SpeedButton34MouseEnter();
    void TimerMipTimer();
    void TreeView2DblClick();
    void CheckBox1Change();
    void ComboBox1Change();

    TActualFile ActualFile;
    bool MouseIsPressed = false;

    TPictureView* Image1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    TColorBox* ColorBox1 = nullptr;
    TColorBox* ColorBox2 = nullptr;
    TColorBox* ColorBox3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QTreeWidget* TreeView2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label27 = nullptr;
    QWidget* Panel5 = nullptr;
    QWidget* Panel8 = nullptr;
    QWidget* Panel53 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QToolButton* SpeedButton22 = nullptr;
    QToolButton* SpeedButton34 = nullptr;
    QList<QToolButton*> LevelButtons;  // BitBtn29 .. BitBtn37
    QPlainTextEdit* Memo1 = nullptr;
    TTimer* TimerMip = nullptr;

    // Widths of the sliding strip.
    static constexpr int StripClosed = 11;
    static constexpr int StripOpen = 184;

protected:
    void showEvent(QShowEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void connectHandlers();
    QString lang(int Index) const;
    QString langOr(int Index, const char* English) const;
    // Shows a problem: at once in a box, or collected while a batch runs.
    void report(const QString& Text);
    // The same for language line Line (English when the file lacks it), its subject and reason.
    void report(int Line, const char* English, const QString& Subject, const QString& Reason = QString());
    // Opening a file of an extension outside every list asks first.
    bool askOtherExtension(const QString& FileName);
    bool readFile(const QString& FileName, QByteArray& Bytes);
    // A picture above the picture limit (pictures::PictureWithinLimit) is refused with its size.
    void reportTooLarge(const QString& FileNamePath, QSize Size);
    bool showPictureBytes(const QByteArray& Bytes, const QString& FileNamePath);
    bool showTexBytes(const QByteArray& Bytes, const QString& FileNamePath);
    bool writeBytes(const QString& FileName, const QByteArray& Bytes);
    void convertFiles(const QStringList& Files);
    void picturePositionChanged(const QPoint& ControlPos, bool Paint);
    void setStripWidth(int Width);

    bool batchRunning_ = false;
    QStringList batchProblems_;
};
