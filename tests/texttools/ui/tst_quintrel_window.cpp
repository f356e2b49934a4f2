#include "texttools/quintrel/quintrel_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The letter-conversion tool's own window.
class QuintrelWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonsConvertTheWholeTextAsOneStep();
};

void QuintrelWindowTest::buttonsConvertTheWholeTextAsOneStep()
{
    TQuintrelWindow w;
    const QString czech = QString::fromUtf8("Řekl mu: \"Ťuk, ďábel, kůň, běž!\"\nDruhý řádek.");
    const QString pseudo = QString::fromUtf8("Âekl mu: \"Ăuk, ëábel, kůŕ, bęž!\"\nDruhý âádek.");
    w.Memo1->setPlainText(czech);
    w.Button1->click();
    QCOMPARE(w.Memo1->toPlainText(), pseudo);
    w.Button2->click();
    QCOMPARE(w.Memo1->toPlainText(), czech);
    w.Memo1->undo();
    QCOMPARE(w.Memo1->toPlainText(), pseudo);
    w.Memo1->undo();
    QCOMPARE(w.Memo1->toPlainText(), czech);
}

QTEST_MAIN(QuintrelWindowTest)
#include "tst_quintrel_window.moc"
