#include "ui/app/long_list_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class LongListBoxTest : public QObject {
    Q_OBJECT
private slots:
    void openingReadsOnlyTheEntriesShown();
    void aClickedEntryBecomesTheChoice();
    void listIsAsWideAsItsWidestEntry();
};

namespace {

// Counts the entry texts read, which the menu form of a drop-down reads for every entry.
class CountingModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    mutable int textsRead = 0;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            ++textsRead;
        return QStringListModel::data(index, role);
    }
};

QStringList documentNumbers(int count) {
    QStringList numbers;
    for (int i = count; i > 0; --i)
        numbers.append(QStringLiteral("[出]20260630-%1").arg(i, 5, 10, QLatin1Char('0')));
    return numbers;
}

// A window with a prepared box of 20,000 document numbers, none chosen.
struct NumberBox {
    QWidget window;
    QComboBox* box = new QComboBox(&window);
    CountingModel model{documentNumbers(20000)};

    NumberBox() {
        // A box as its window sets it up, before it is prepared.
        box->setModel(&model);
        box->setMinimumContentsLength(8);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        LongListBox::prepare(box);
        box->setCurrentIndex(-1);
        (new QVBoxLayout(&window))->addWidget(box);
        window.resize(300, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

void LongListBoxTest::openingReadsOnlyTheEntriesShown() {
    NumberBox f;
    f.model.textsRead = 0;
    f.box->showPopup();
    QTRY_VERIFY(f.box->view()->isVisible());
    QVERIFY2(f.model.textsRead < 1000, qPrintable(QString::number(f.model.textsRead)));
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
    const QRect third = list->visualRect(f.model.index(2));
    QVERIFY(list->viewport()->rect().contains(third.center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(f.box->currentText(), QStringLiteral("[出]20260630-19998"));
    QCOMPARE(activated.count(), 1);
}

void LongListBoxTest::listIsAsWideAsItsWidestEntry() {
    NumberBox f;
    const QString longName = QStringLiteral("25-羟基维生素D测定试剂盒(磁微粒化学发光法)");
    QStringList entries = documentNumbers(5000);
    entries.insert(2500, longName);
    f.model.setStringList(entries);
    QAbstractItemView* list = f.box->view();
    const int needed = list->fontMetrics().horizontalAdvance(longName);
    QTRY_VERIFY(list->window()->minimumWidth() > needed);
    f.box->showPopup();
    QTRY_VERIFY(list->isVisible());
    QVERIFY2(list->viewport()->width() > needed,
             qPrintable(QStringLiteral("%1 <= %2").arg(list->viewport()->width()).arg(needed)));
    f.box->hidePopup();

    // Short entries again: the list is as wide as the box.
    f.model.setStringList(documentNumbers(10));
    QTRY_VERIFY(list->window()->minimumWidth() < f.box->width());
    f.box->showPopup();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->window()->width(), f.box->width());
}

QTEST_MAIN(LongListBoxTest)
#include "test_long_list_box.moc"
