/*
 * Compares input boxes coloured by BoxColour::paint with boxes coloured by a plain style sheet,
 * and follows one drop-down list from white to the focus colour and back. The data table hands
 * over makers rather than widgets, so the comparison can build two equal boxes from one row. Both
 * tests compare pictures taken by the same helper, with ProgramStyle installed before either runs.
 */
#include "ui/app/box_colour.h"
#include "ui/app/program_style.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

class BoxColourTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void whiteLooksAsAWhiteStyleSheet_data();
    void whiteLooksAsAWhiteStyleSheet();
    void focusColourAndBackToWhite();
};

namespace {

using BoxMaker = std::function<QWidget*()>;

// A fixed size of 140 by 26 pixels leaves only the way a box is drawn to differ between two
// pictures. grab() renders a widget that was never shown, so no window is needed.
QImage drawn(QWidget& box) {
    box.resize(140, 26);
    box.ensurePolished();
    return box.grab().toImage();
}

} // namespace

Q_DECLARE_METATYPE(BoxMaker)

void BoxColourTest::initTestCase() {
    QApplication::setStyle(new ProgramStyle);
}

void BoxColourTest::whiteLooksAsAWhiteStyleSheet_data() {
    QTest::addColumn<BoxMaker>("make");
    QTest::newRow("line edit") << BoxMaker(
        [] { return new QLineEdit(QStringLiteral("甲胎蛋白")); });
    QTest::newRow("read-only line edit") << BoxMaker([] {
        auto* edit = new QLineEdit(QStringLiteral("盒"));
        edit->setReadOnly(true);
        return edit;
    });
    QTest::newRow("drop-down list") << BoxMaker([] {
        auto* box = new QComboBox;
        box->addItems({QStringLiteral("华东医药"), QStringLiteral("国药控股")});
        return box;
    });
    QTest::newRow("drop-down list, nothing chosen") << BoxMaker([] {
        auto* box = new QComboBox;
        box->addItem(QStringLiteral("冷藏柜"));
        // Adding the first item to an empty list makes it the current one, so the choice has to be
        // taken back after addItem, not before.
        box->setCurrentIndex(-1);
        return box;
    });
    QTest::newRow("drop-down list opening below its box") << BoxMaker([] {
        auto* box = new QComboBox;
        ProgramStyle::openAsList(box);
        box->addItem(QStringLiteral("[入]20260630-001"));
        return box;
    });
    QTest::newRow("editable drop-down list") << BoxMaker([] {
        auto* box = new QComboBox;
        box->setEditable(true);
        box->addItem(QStringLiteral("检验科"));
        return box;
    });
    QTest::newRow("date box") << BoxMaker([] {
        auto* date = new QDateEdit(QDate(2027, 1, 4));
        date->setCalendarPopup(true);
        return date;
    });
    QTest::newRow("disabled date box") << BoxMaker([] {
        auto* date = new QDateEdit(QDate(2027, 1, 4));
        date->setEnabled(false);
        return date;
    });
}

void BoxColourTest::whiteLooksAsAWhiteStyleSheet() {
    QFETCH(BoxMaker, make);
    const std::unique_ptr<QWidget> painted(make());
    const std::unique_ptr<QWidget> styled(make());
    BoxColour::paint(painted.get(), Qt::white);
    styled->setStyleSheet(QStringLiteral("%1 { background-color: white; }")
                              .arg(QString::fromLatin1(styled->metaObject()->className())));
    // The hints are checked apart from the pictures, since drawn() forces both boxes to one size
    // and would hide a difference.
    QCOMPARE(painted->sizeHint(), styled->sizeHint());
    QCOMPARE(painted->minimumSizeHint(), styled->minimumSizeHint());
    QCOMPARE(drawn(*painted), drawn(*styled));
}

void BoxColourTest::focusColourAndBackToWhite() {
    QComboBox box;
    box.addItem(QStringLiteral("华东医药"));
    BoxColour::paint(&box, Qt::white);
    const QImage white = drawn(box);

    BoxColour::paint(&box, BoxColour::focused());
    // Style sheet and palette must name one colour: ff is 255 and a8 is 10 * 16 + 8 = 168.
    QVERIFY(box.styleSheet().contains(QStringLiteral("#ffa8ff")));
    QCOMPARE(box.palette().color(QPalette::Button), QColor(255, 168, 255));
    QVERIFY(drawn(box) != white);

    BoxColour::paint(&box, Qt::white);
    // White rests on the palette alone here, so the focus colour's style sheet has to be gone
    // again.
    QVERIFY(box.styleSheet().isEmpty());
    QCOMPARE(box.palette().color(QPalette::Button), QColor(Qt::white));
    QCOMPARE(drawn(box), white);
}

QTEST_MAIN(BoxColourTest)
#include "test_box_colour.moc"
