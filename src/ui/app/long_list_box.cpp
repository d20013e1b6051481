#include "ui/app/long_list_box.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>

namespace {

// The application's style in everything but the drop-down's form.
class ListDropDownStyle : public QProxyStyle {
public:
    ListDropDownStyle() : QProxyStyle(QApplication::style()->name()) {
        setParent(QCoreApplication::instance());
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

namespace LongListBox {

void prepare(QComboBox* box) {
    // One style for every such box, deleted with the application.
    static QPointer<ListDropDownStyle> style;
    if (!style)
        style = new ListDropDownStyle;
    box->setStyle(style);
    QAbstractItemView* list = box->view();
    // The menu form turned the scroll bar off when the box was made.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (auto* rows = qobject_cast<QListView*>(list))
        rows->setUniformItemSizes(true);
}

} // namespace LongListBox
