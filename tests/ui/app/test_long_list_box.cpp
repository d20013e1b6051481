#include "ui/app/long_list_box.h"
#include "ui/app/program_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class LongListBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openingReadsOnlyTheEntriesShown();
    void aClickedEntryBecomesTheChoice();
    void listIsAsWideAsItsWidestEntry();
    void entriesAddedOneByOneKeepTheirData();
    void asksForTheSizeOfADocumentNumber();
};

namespace {

// Counts the entries measured, which the menu form of a drop-down does for every entry.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Mutable because sizeHint is const and still has to count.
    mutable int measured = 0;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

// Numbers run downwards and are padded to five digits: for a count of 20000 the first entry ends
// in 20000, the third in 19998 and the last in 00001.
QStringList documentNumbers(int count) {
    QStringList numbers;
    for (int i = count; i > 0; --i)
        numbers.append(QStringLiteral("[出]20260630-%1").arg(i, 5, 10, QLatin1Char('0')));
    return numbers;
}

// A window with a box of 20,000 document numbers, none chosen.
struct NumberBox {
    QWidget window;
    LongListBox* box = new LongListBox(&window);
    CountingDelegate* delegate = new CountingDelegate(box);

    NumberBox() {
        box->view()->setItemDelegate(delegate);
        box->setEntries(TextList(documentNumbers(20000)));
        (new QVBoxLayout(&window))->addWidget(box);
        window.resize(300, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

// The program's style opens these boxes as lists.
void LongListBoxTest::initTestCase() {
    QApplication::setStyle(new ProgramStyle);
}

void LongListBoxTest::openingReadsOnlyTheEntriesShown() {
    NumberBox f;
    QCOMPARE(f.box->currentIndex(), -1);
    // Filling the box and showing the window may already have measured entries; only those
    // measured by opening the list should count.
    f.delegate->measured = 0;
    f.box->showPopup();
    QTRY_VERIFY(f.box->view()->isVisible());
    // A pass over the whole list would measure at least 20,000 times. The limit of 1000 leaves
    // room for repeated measuring of the visible rows.
    QVERIFY2(f.delegate->measured < 1000, qPrintable(QString::number(f.delegate->measured)));
    QVERIFY(f.box->view()->verticalScrollBar()->isVisible());
    // The list opens below the box, not over the screen.
    QVERIFY(f.box->view()->window()->geometry().top() >=
            f.box->mapToGlobal(QPoint(0, f.box->height())).y() - 1);
}

void LongListBoxTest::aClickedEntryBecomesTheChoice() {
    NumberBox f;
    QSignalSpy activated(f.box, &QComboBox::activated);
    f.box->showPopup();
    QAbstractItemView* list = f.box->view();
    QTRY_VERIFY(list->isVisible());
    // Row 2 holds the number ending in 19998, since the entries count down from 20000.
    const QRect third = list->visualRect(f.box->model()->index(2, 0));
    // The row has to lie in the visible part, or the click below would be sent to a point outside
    // the viewport.
    QVERIFY(list->viewport()->rect().contains(third.center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(f.box->currentText(), QStringLiteral("[出]20260630-19998"));
    // QComboBox emits activated for a choice made by the user, not for an index set by code, so
    // this tells the click from a mere change of index.
    QCOMPARE(activated.count(), 1);
}

void LongListBoxTest::listIsAsWideAsItsWidestEntry() {
    NumberBox f;
    const QString longName = QStringLiteral("25-羟基维生素D测定试剂盒(磁微粒化学发光法)");
    QStringList entries = documentNumbers(5000);
    entries.insert(2500, longName);
    f.box->setEntries(TextList(entries));
    QAbstractItemView* list = f.box->view();
    const int needed = list->fontMetrics().horizontalAdvance(longName);
    f.box->showPopup();
    QTRY_VERIFY(list->isVisible());
    QVERIFY2(list->viewport()->width() > needed,
             qPrintable(QStringLiteral("%1 <= %2").arg(list->viewport()->width()).arg(needed)));
    f.box->hidePopup();

    // Short entries again: the list is as wide as the box.
    f.box->setEntries(TextList(documentNumbers(10)));
    f.box->showPopup();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->window()->width(), f.box->width());
}

// What a window does with any drop-down works on this one too: entries added, given data and
// cleared one at a time, beside the whole list replaced.
void LongListBoxTest::entriesAddedOneByOneKeepTheirData() {
    LongListBox box;
    box.setEntries(TextList({QString(), QStringLiteral("甲"), QStringLiteral("乙")}), {0, 11, 12});
    QCOMPARE(box.findData(qint64(12)), 2);
    box.addItem(QStringLiteral("丙"), qint64(13));
    box.insertItem(0, QStringLiteral("首"));
    QCOMPARE(box.count(), 5);
    QCOMPARE(box.itemText(4), QStringLiteral("丙"));
    QCOMPARE(box.itemData(4).toLongLong(), 13);
    QCOMPARE(box.itemData(3).toLongLong(), 12);
    QVERIFY(!box.itemData(0).isValid());
    // Found by text as in any box, also once an entry's text has changed.
    QCOMPARE(box.findText(QStringLiteral("乙")), 3);
    QCOMPARE(box.findText(QString()), 1);
    box.setItemText(3, QStringLiteral("庚"));
    QCOMPARE(box.findText(QStringLiteral("庚")), 3);
    QCOMPARE(box.findText(QStringLiteral("乙")), -1);
    QCOMPARE(box.findText(QStringLiteral("庚"), Qt::MatchContains), 3);
    box.clear();
    QCOMPARE(box.count(), 0);
    box.addItem(QStringLiteral("丁"));
    QCOMPARE(box.currentText(), QStringLiteral("丁"));
    box.setEntries(TextList(QStringList{QStringLiteral("戊")}));
    QCOMPARE(box.currentIndex(), -1);
    QVERIFY(!box.itemData(0).isValid());
}

// The size Qt gives a box sized by twelve letters, whatever its entries and font.
void LongListBoxTest::asksForTheSizeOfADocumentNumber() {
    for (const int points : {9, 14}) {
        LongListBox box;
        QComboBox byLetters;
        for (QComboBox* b : {static_cast<QComboBox*>(&box), &byLetters}) {
            b->setFont(QFont(b->font().family(), points));
            b->setMinimumContentsLength(12);
            b->addItem(QStringLiteral("25-羟基维生素D测定试剂盒(磁微粒化学发光法)"));
        }
        byLetters.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        QCOMPARE(box.sizeHint(), byLetters.sizeHint());
        QCOMPARE(box.minimumSizeHint(), byLetters.minimumSizeHint());
    }
}

QTEST_MAIN(LongListBoxTest)
#include "test_long_list_box.moc"
