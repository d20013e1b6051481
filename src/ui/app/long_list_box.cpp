#include "ui/app/long_list_box.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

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

// Keeps the list as wide as its widest entries, so long reagent names show whole. Measured
// once after the entries change, and only the few that look widest: a Chinese character is
// about as wide as two Latin ones.
class ListWidth : public QObject {
public:
    explicit ListWidth(QComboBox* box) : QObject(box), box_(box) {
        const QAbstractItemModel* model = box->model();
        const auto changed = [this] {
            schedule();
        };
        connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(model, &QAbstractItemModel::modelReset, this, changed);
        connect(model, &QAbstractItemModel::dataChanged, this, changed);
        schedule();
    }

private:
    static constexpr int measured = 16;

    static int weight(const QString& text) {
        int w = 0;
        for (const QChar c : text)
            w += c.unicode() >= 0x2E80 ? 2 : 1;
        return w;
    }

    void schedule() {
        if (scheduled_)
            return;
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] { fit(); });
    }

    void fit() {
        scheduled_ = false;
        QList<std::pair<int, QString>> entries;
        entries.reserve(box_->count());
        for (int i = 0; i < box_->count(); ++i) {
            QString text = box_->itemText(i);
            entries.append({weight(text), std::move(text)});
        }
        const qsizetype top = std::min<qsizetype>(measured, entries.size());
        std::partial_sort(entries.begin(), entries.begin() + top, entries.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        QAbstractItemView* list = box_->view();
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (qsizetype i = 0; i < top; ++i)
            widest = std::max(widest, metrics.horizontalAdvance(entries[i].second));
        // The entry's margins, the list's frame and its scroll bar. The box sizes the
        // drop-down by the window that holds the list, not by the list.
        const int room = 4 * metrics.averageCharWidth() + 2 * list->frameWidth() +
                         list->verticalScrollBar()->sizeHint().width();
        QWidget* dropDown = list->parentWidget() ? list->parentWidget() : list;
        dropDown->setMinimumWidth(widest + room);
    }

    QComboBox* box_;
    bool scheduled_ = false;
};

// The width a box asks for, in letters: a document number's.
constexpr int boxLetters = 12;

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
    // A box sized to its contents measures every entry when first shown: 0.15 s for the
    // stock-out page's 20,000 receipt numbers. The layouts give these boxes their width.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(boxLetters);
    new ListWidth(box);
}

} // namespace LongListBox
