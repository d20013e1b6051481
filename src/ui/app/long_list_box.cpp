#include "ui/app/long_list_box.h"

#include "ui/app/program_style.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QListView>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>
#include <array>

// The entries of a long drop-down. addItem, insertItem and clear work on it as on the box's
// own model, an entry at a time; setEntries replaces them all at once.
class LongListBox::Entries : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const TextList& texts() const { return texts_; }

    void replace(TextList texts, QList<qint64> ids) {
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
            return texts_.text(index.row());
        if (role == Qt::UserRole && index.row() < data_.size())
            return data_[index.row()];
        return {};
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.row() >= texts_.size())
            return false;
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            texts_.set(index.row(), value.toString().toUtf8());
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
        texts_.insert(row, count);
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

    // The box finds a text (findText, and the entry typed into an editable box) by comparing
    // the bytes kept, without making a string of every entry it passes.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override {
        const bool exactText =
            (role == Qt::DisplayRole || role == Qt::EditRole) &&
            (flags & ~Qt::MatchWrap) == (Qt::MatchExactly | Qt::MatchCaseSensitive) &&
            !start.parent().isValid();
        if (!exactText)
            return QAbstractListModel::match(start, role, value, hits, flags);
        const QByteArray wanted = value.toString().toUtf8();
        QModelIndexList found;
        const qsizetype from = std::max(0, start.row());
        const auto search = [&](qsizetype first, qsizetype last) {
            for (qsizetype at = texts_.indexOf(wanted, first);
                 at >= 0 && at < last && (hits < 0 || found.size() < hits);
                 at = texts_.indexOf(wanted, at + 1))
                found.append(index(int(at)));
        };
        search(from, texts_.size());
        if (flags & Qt::MatchWrap)
            search(0, from);
        return found;
    }

private:
    TextList texts_;
    QList<QVariant> data_; // empty while no entry has data
};

namespace {

// A character's count, and once more for each wide one (U+2E80 on: CJK and full-width).
// Counted on the UTF-8 bytes, where U+2E80 is E2 BA 80.
int weight(QByteArrayView utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype size = utf8.size();
    int w = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            ++w;
        } else if (b >= 0xC0) {
            ++w;
            if (b >= 0xE3 || (b == 0xE2 && i + 1 < size && bytes[i + 1] >= 0xBA))
                ++w;
        }
    }
    return w;
}

// The entries measured for the list's width: those that look widest, a Chinese character
// being about as wide as two Latin ones.
constexpr int measured = 16;

// The width a box asks for, in letters: a document number's.
constexpr int boxLetters = 12;

} // namespace

LongListBox::LongListBox(QWidget* parent) : QComboBox(parent), entries_(new Entries(this)) {
    ProgramStyle::openAsList(this);
    setModel(entries_);
    setMinimumContentsLength(boxLetters);
    const QAbstractItemModel* model = entries_;
    const auto changed = [this] {
        widthFitted_ = false;
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
}

void LongListBox::setEntries(TextList texts, QList<qint64> ids) {
    entries_->replace(std::move(texts), std::move(ids));
    setCurrentIndex(-1);
}

void LongListBox::showPopup() {
    QAbstractItemView* list = view();
    if (!listPrepared_) {
        listPrepared_ = true;
        // The box makes its list with the scroll bar off.
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (auto* rows = qobject_cast<QListView*>(list))
            rows->setUniformItemSizes(true);
    }
    if (!widthFitted_)
        fitListWidth();
    QComboBox::showPopup();
}

// What Qt gives a box that adjusts to its minimum contents length with room for an icon.
QSize LongListBox::sizeHint() const {
    const QFontMetrics& metrics = fontMetrics();
    const QSize icon = iconSize();
    QSize size(
        minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
        std::max(std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2, icon.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
}

QSize LongListBox::minimumSizeHint() const {
    return sizeHint();
}

void LongListBox::fitListWidth() {
    widthFitted_ = true;
    // The heaviest entries, heaviest first, in one pass over the texts: the stock-out page's
    // boxes hold tens of thousands of numbers, and a sorted copy of them cost more than
    // filling the box.
    const TextList& texts = entries_->texts();
    std::array<std::pair<int, qsizetype>, measured> heaviest{};
    qsizetype top = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const int w = weight(texts.bytes(i));
        if (top == measured && w <= heaviest[top - 1].first)
            continue;
        qsizetype at = top < measured ? top++ : measured - 1;
        for (; at > 0 && heaviest[at - 1].first < w; --at)
            heaviest[at] = heaviest[at - 1];
        heaviest[at] = {w, i};
    }
    QAbstractItemView* list = view();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (qsizetype i = 0; i < top; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(texts.text(heaviest[i].second)));
    // The entry's margins, the list's frame and its scroll bar. The box sizes the drop-down
    // by the window that holds the list, not by the list.
    const int room = 4 * metrics.averageCharWidth() + 2 * list->frameWidth() +
                     list->verticalScrollBar()->sizeHint().width();
    QWidget* dropDown = list->parentWidget() ? list->parentWidget() : list;
    dropDown->setMinimumWidth(widest + room);
}
