/*
 * Opens real modal message boxes and checks the answer returned for a button or key and the title
 * shown. Since show blocks until the box closes, the press is scheduled beforehand and runs inside
 * the box's own event loop. The data rows pair a set of buttons with the caption to press.
 */
#include "ui/app/widget_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class WidgetPromptTest : public QObject {
    Q_OBJECT
private slots:
    void messageBox_data();
    void messageBox();
};

namespace {

// Presses a button of the message box once it is open.
void pressWhenOpen(const QString& caption, QString* seenTitle) {
    // The callback runs after this function has returned, so the caption is captured by value. The
    // string behind seenTitle belongs to the caller and must live until then.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        *seenTitle = box->windowTitle();
        // Captions are compared exactly, including the ampersand that marks the shortcut key, as
        // in 是(&Y).
        for (QAbstractButton* button : box->buttons())
            if (button->text() == caption) {
                button->click();
                return;
            }
        // No button carries this caption, so the loop finds nothing and the key is sent instead.
        if (caption == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
    });
}

} // namespace

void WidgetPromptTest::messageBox_data() {
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("press");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("shownTitle");
    // An empty title must be replaced by 信息：; the other rows expect their own title back.
    QTest::newRow("ok, default title") << MessageButtons::Ok << ""
                                       << "确定" << MessageAnswer::Ok << "信息：";
    QTest::newRow("cancel") << MessageButtons::OkCancel << "询问"
                            << "取消" << MessageAnswer::Cancel << "询问";
    QTest::newRow("yes") << MessageButtons::YesNo << "t"
                         << "是(&Y)" << MessageAnswer::Yes << "t";
    QTest::newRow("no") << MessageButtons::YesNoCancel << "t"
                        << "否(&N)" << MessageAnswer::No << "t";
    QTest::newRow("escape is cancel") << MessageButtons::YesNoCancel << "t"
                                      << "Escape" << MessageAnswer::Cancel << "t";
}

void WidgetPromptTest::messageBox() {
    QFETCH(MessageButtons, buttons);
    QFETCH(QString, title);
    QFETCH(QString, press);
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, shownTitle);
    WidgetPrompt prompt;
    QString seenTitle;
    pressWhenOpen(press, &seenTitle);
    QCOMPARE(prompt.show({"文本", MessageIcon::Question, title, buttons}), answer);
    QCOMPARE(seenTitle, shownTitle);
}

QTEST_MAIN(WidgetPromptTest)
#include "test_widget_prompt.moc"
