#include "ui/app/long_list_box.h"

#include <QAbstractListModel>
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

// The entries of a long drop-down. addItem, insertItem and clear work on it as on the box's
// own model, an entry at a time; setEntries replaces them all at once.
class EntryModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const QStringList& texts() const { return texts_; }

    void replace(QStringList texts, QList<qint64> ids) {
        beginResetModel();
        texts_ = std::move(texts);
        data_.clear();
        if (!ids.isEmpty()) {
            data_.reserve(texts_.size());
            for (const qint64 id : ids)
                data_.append(id);
            data_.resize(texts_.size());
        }
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(texts_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= texts_.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return texts_[index.row()];
        if (role == Qt::UserRole && index.row() < data_.size())
            return data_[index.row()];
        return {};
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.row() >= texts_.size())
            return false;
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            texts_[index.row()] = value.toString();
        } else if (role == Qt::UserRole) {
            if (data_.size() < texts_.size())
                data_.resize(texts_.size());
            data_[index.row()] = value;
        } else {
            return false;
        }
        emit dataChanged(index, index, {role});
        return true;
    }

    bool insertRows(int row, int count, const QModelIndex& parent) override {
        if (parent.isValid() || row < 0 || row > texts_.size() || count < 1)
            return false;
        beginInsertRows(parent, row, row + count - 1);
        texts_.insert(row, count, QString());
        if (!data_.isEmpty())
            data_.insert(row, count, QVariant());
        endInsertRows();
        return true;
    }

    bool removeRows(int row, int count, const QModelIndex& parent) override {
        if (parent.isValid() || row < 0 || count < 1 || row + count > texts_.size())
            return false;
        beginRemoveRows(parent, row, row + count - 1);
        texts_.remove(row, count);
        if (!data_.isEmpty())
            data_.remove(row, count);
        endRemoveRows();
        return true;
    }

private:
    QStringList texts_;
    QList<QVariant> data_; // empty while no entry has data
};

// Keeps the list as wide as its widest entries, so long reagent names show whole. Measured
// once after the entries change, and only the few that look widest: a Chinese character is
// about as wide as two Latin ones.
class ListWidth : public QObject {
public:
    ListWidth(QComboBox* box, const EntryModel* entries)
        : QObject(box), box_(box), entries_(entries) {
        const QAbstractItemModel* model = entries;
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
        entries.reserve(entries_->texts().size());
        for (const QString& text : entries_->texts())
            entries.append({weight(text), text});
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
    const EntryModel* entries_;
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
    auto* entries = new EntryModel(box);
    box->setModel(entries);
    QAbstractItemView* list = box->view();
    // The menu form turned the scroll bar off when the box was made.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (auto* rows = qobject_cast<QListView*>(list))
        rows->setUniformItemSizes(true);
    // A box sized to its contents measures every entry when first shown: 0.15 s for the
    // stock-out page's 20,000 receipt numbers. The layouts give these boxes their width.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(boxLetters);
    new ListWidth(box, entries);
}

void setEntries(QComboBox* box, QStringList texts, QList<qint64> ids) {
    auto* entries = dynamic_cast<EntryModel*>(box->model());
    Q_ASSERT(entries); // prepared
    entries->replace(std::move(texts), std::move(ids));
    box->setCurrentIndex(-1);
}

} // namespace LongListBox
