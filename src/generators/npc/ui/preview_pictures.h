#pragma once
// Preview pictures of the generator pages: a picture box that shows its picture fitted into
// its area and reports clicks, and the enlarged preview (Panel54) that shows a clicked
// picture over the editor area until it is clicked again.

#include <QPixmap>
#include <QWidget>

#include <functional>

class QLabel;
class TLinkLabel;

class TPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit TPictureBox(const QString& name, QWidget* parent = nullptr);

    // Shows the picture file; a missing or unreadable file leaves the box empty.
    void LoadPicture(const QString& FilePath);
    void SetPicture(const QPixmap& Picture);
    const QPixmap& Picture() const { return picture_; }
    // The file shown last (empty when the box is empty).
    const QString& FilePath() const { return path_; }

    QSize sizeHint() const override { return {84, 84}; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    QString path_;
};

class TEnlargedPreview : public QWidget {
    Q_OBJECT
public:
    // Lies over `area`, a child of it, filling it but for a margin at the bottom; hidden at start.
    explicit TEnlargedPreview(QWidget* area);

    // A preview picture was clicked: shows it enlarged.
    void Image8Click(const QPixmap& Picture);
    // Hides the panel (a click on the panel, its picture or its label).
    void Panel54Click();
    void Label80MouseEnter();
    void Label80MouseLeave();

    TPictureBox* Image9 = nullptr;
    TLinkLabel* Label80 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitToArea();
    QWidget* area_;
};
