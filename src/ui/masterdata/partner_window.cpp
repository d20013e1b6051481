/*
 * Edits manufacturers or suppliers in one form beside a tree of entries. Choosing an entry loads
 * its record into the fields, record() gathers the fields back, and add, modify and delete pass
 * the Outcome from Partners to finish(), which reports it and on success emits partnersChanged and
 * rebuilds the tree. Certificate pictures apply to suppliers only: their paths wait in the shared
 * State until a save, while the loaded pixmaps serve the small boxes and the preview. The database
 * must be open and its columns ensured before the tree is first filled.
 */
#include "ui/masterdata/partner_window.h"

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "core/masterdata/pinyin_code.h"
#include "ui/app/clickable_label.h"
#include "ui/app/dialog_button.h"
#include "ui/app/item_tree.h"
#include "ui/app/modal.h"
#include "ui/app/prompt.h"
#include "ui/app/tips.h"
#include "ui/masterdata/certificate_preview.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <array>

namespace {

// The four certificates in the order the frame shows them.
struct Certificate {
    const char* box;
    const char* caption;
    const char* importButton;
    const char* clearButton;
    const char* headingEnd; // completes "〖name" in the preview heading
    // Points to the member of CertificatePaths that holds this certificate's file, so one routine
    // can read or write any of the four by index.
    QString CertificatePaths::*path;
};

// The position in this table is also the index into State::boxes and State::pictures and the
// number each button passes to its handler. A further row needs those arrays and the loops that
// run to 4 enlarged as well.
const std::array<Certificate, 4> certificates{{
    {"图片框_机构代码", "组织机构代码", "按钮_导入照片组织", "按钮_清除照片机构",
     "〗组织机构代码图片资料", &CertificatePaths::organisation},
    {"图片框_法人营业执业", "企业法人营业执照", "按钮_导入照片企业法人", "按钮_清除照片法人",
     "〗法人营业执照图片资料", &CertificatePaths::licence},
    {"图片框_税务登记证", "税务登记证", "按钮_导入照片税务", "按钮_清除照片税务",
     "〗税务登记证图片资料", &CertificatePaths::tax},
    {"图片框_经营许可证", "医疗器械经营许可证", "按钮_导入照片许可证", "按钮_清除照片许可证",
     "〗医疗器械经营许可证图片资料", &CertificatePaths::trading},
}};

const QString pictureFilter =
    QStringLiteral("图片文件 (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff);;所有文件 (*)");

} // namespace

// What the window's methods share. app and prompt are references, so both must outlive the window;
// the widgets belong to their Qt parents, while the database is owned here.
struct PartnerWindow::State {
    AppContext& app;
    Prompt& prompt;
    PartnerKind kind;
    std::unique_ptr<ReagentDatabase> db;

    QTreeWidget* tree = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* fullName = nullptr;
    QLineEdit* pinyin = nullptr;
    QLineEdit* contact = nullptr;
    QLineEdit* phone = nullptr;
    QLineEdit* fax = nullptr;
    QLineEdit* address = nullptr;
    QLineEdit* postcode = nullptr;
    QLineEdit* email = nullptr;
    QLineEdit* homepage = nullptr;
    // The combo box for in use or retired, not to be confused with PartnerWindow::state_, which
    // holds this struct.
    QComboBox* state = nullptr;
    QFrame* pictureFrame = nullptr;
    std::array<ClickableLabel*, 4> boxes{};
    // The pictures at full size, for the preview; null where a box is empty.
    std::array<QPixmap, 4> pictures{};
    // The paths as edited, which can differ from the stored ones until the entry is saved. For
    // manufacturers they stay empty.
    CertificatePaths paths;

    State(AppContext& a, Prompt& p, PartnerKind k) : app(a), prompt(p), kind(k) {}
};

namespace {

// Puts a caption 78 wide at x and the edit at x + 80, so the width argument counts for the edit
// alone.
QLineEdit* addField(QWidget* parent, const char* objectName, const char* caption, int x, int y,
                    int width) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setGeometry(x, y, 78, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(objectName));
    edit->setGeometry(x + 80, y, width, 24);
    return edit;
}

} // namespace

PartnerWindow::PartnerWindow(AppContext& app, Prompt& prompt, PartnerKind kind, QWidget* parent)
    : QDialog(parent), state_(std::make_unique<State>(app, prompt, kind)) {
    State& s = *state_;
    const bool suppliers = kind == PartnerKind::Supplier;
    setObjectName(suppliers ? QStringLiteral("供应商信息窗口") : QStringLiteral("厂商信息窗口"));
    setWindowTitle(Partners::kindText(kind));
    // Only suppliers keep certificate pictures: the frame lies below the manufacturer
    // window's edge.
    setFixedSize(662, suppliers ? 588 : 408);

    auto* heading = new QLabel(Partners::kindText(kind), this);
    heading->setObjectName(QStringLiteral("标签_主标题"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(0, 4, 662, 38);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));

    // The narrow pairs end level with the wide fields: 206 + 80 + 116 and 4 + 80 + 318 both give
    // 402, just short of the tree at 410.
    const int left = 4, wide = 318, narrow = 116, second = 206;
    s.name = addField(this, "编辑框_名称", "商家简称：", left, 52, narrow);
    s.pinyin = addField(this, "编辑框_拼音", "拼音代码：", second, 52, narrow);
    s.fullName = addField(this, "编辑框_全称", "商家全称：", left, 84, wide);
    s.contact = addField(this, "编辑框_联系人员", "联系人员：", left, 116, narrow);
    s.phone = addField(this, "编辑框_联系电话", "联系电话：", second, 116, narrow);
    s.fax = addField(this, "编辑框_传真", "传真号码：", left, 148, narrow);
    s.postcode = addField(this, "编辑框_邮编", "邮政编码：", second, 148, narrow);
    s.address = addField(this, "编辑框_通讯地址", "通讯地址：", left, 180, wide);
    s.email = addField(this, "编辑框_电子邮件", "电子邮件：", left, 212, wide);
    s.homepage = addField(this, "编辑框_主页", "官方主页：", left, 244, wide);

    auto* stateCaption = new QLabel(QStringLiteral("是否停用："), this);
    stateCaption->setGeometry(left, 276, 78, 24);
    stateCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    s.state = new QComboBox(this);
    s.state->setObjectName(QStringLiteral("组合框_使用状态"));
    // Filling an empty combo box selects its first item, so in use is the choice until an entry is
    // shown.
    s.state->addItems({Partners::inUse, Partners::retired});
    s.state->setGeometry(left + 80, 276, narrow, 24);

    auto* addRecord =
        makeDialogButton(this, QStringLiteral("超级按钮_添加记录"), QStringLiteral("添加记录"));
    addRecord->setGeometry(16, 320, 90, 32);
    auto* modifyRecord =
        makeDialogButton(this, QStringLiteral("超级按钮_修改记录"), QStringLiteral("修改记录"));
    modifyRecord->setGeometry(114, 320, 90, 32);
    auto* deleteRecord =
        makeDialogButton(this, QStringLiteral("超级按钮_删除记录"), QStringLiteral("删除记录"));
    deleteRecord->setGeometry(212, 320, 90, 32);
    auto* quit =
        makeDialogButton(this, QStringLiteral("超级按钮_退出编辑"), QStringLiteral("退出编辑"));
    quit->setGeometry(310, 320, 90, 32);

    s.tree = new ItemTree(QStringLiteral("树型框1"), this);
    s.tree->setGeometry(410, 52, 244, 300);

    auto* footer = new QLabel(QStringLiteral("最新版本：3.3版"), this);
    footer->setObjectName(QStringLiteral("标签_版本信息"));
    footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footer->setGeometry(suppliers ? QRect(410, 560, 244, 22) : QRect(410, 360, 244, 22));

    // Built for both kinds and hidden for manufacturers at the end, so the pointers in boxes are
    // set either way.
    s.pictureFrame = new QFrame(this);
    s.pictureFrame->setObjectName(QStringLiteral("外形框3"));
    s.pictureFrame->setFrameShape(QFrame::StyledPanel);
    s.pictureFrame->setGeometry(8, 362, 646, 194);
    for (int i = 0; i < 4; ++i) {
        const Certificate& c = certificates[i];
        // Four columns of 150 with gaps of 10: x is 6, 166, 326 and 486, and the last one ends at
        // 636 within the frame's 646.
        const int x = 6 + i * 160;
        auto* caption = new QLabel(QString::fromUtf8(c.caption), s.pictureFrame);
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(x, 4, 150, 20);
        auto* box = new ClickableLabel(QString::fromUtf8(c.box), {}, s.pictureFrame);
        box->setFrameShape(QFrame::Box);
        box->setAlignment(Qt::AlignCenter);
        box->setGeometry(x, 26, 150, 112);
        box->setCursor(Qt::PointingHandCursor);
        s.boxes[i] = box;
        auto* importButton = makeDialogButton(s.pictureFrame, QString::fromUtf8(c.importButton),
                                              QStringLiteral("导入照片"));
        importButton->setGeometry(x, 144, 72, 26);
        auto* clearButton = makeDialogButton(s.pictureFrame, QString::fromUtf8(c.clearButton),
                                             QStringLiteral("清除照片"));
        clearButton->setGeometry(x + 78, 144, 72, 26);
        // The index is captured by value, because the loop variable no longer exists when a click
        // arrives.
        connect(box, &ClickableLabel::clicked, this, [this, i] { previewPicture(i); });
        connect(importButton, &QPushButton::clicked, this, [this, i] { importPicture(i); });
        connect(clearButton, &QPushButton::clicked, this, [this, i] { clearPicture(i); });
    }
    auto* hint = new QLabel(QStringLiteral("单击图片预览大图"), s.pictureFrame);
    hint->setObjectName(QStringLiteral("标签_预览提示"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setGeometry(0, 172, 646, 20);
    s.pictureFrame->setVisible(suppliers);

    // The object name is passed to openDatabase, so it has to be set before this call.
    s.db = app.openDatabase(objectName());
    Partners::ensureColumns(*s.db, kind);

    // textChanged fires for setText as well as for typing. Code that fills both fields must
    // therefore set the name first and the pinyin code after it, or the stored code is
    // overwritten.
    connect(s.name, &QLineEdit::textChanged, this,
            [this](const QString& text) { state_->pinyin->setText(PinyinCode::of(text)); });
    connect(s.tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { showEntry(current); });
    connect(addRecord, &QPushButton::clicked, this, &PartnerWindow::addEntry);
    connect(modifyRecord, &QPushButton::clicked, this, &PartnerWindow::modifyEntry);
    connect(deleteRecord, &QPushButton::clicked, this, &PartnerWindow::deleteEntry);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);

    rebuildTree();

    const QString optional = QStringLiteral("该项为选填项目，有需要时填写。");
    // The first string of each pair is the object name of a control created above; renaming the
    // control means renaming it here too.
    Tips::attachIfEnabled(
        app.settings, this,
        {{QStringLiteral("编辑框_名称"),
          QStringLiteral("商家简称建议控制在4个汉字左右，以便于报表美观，为必填项。")},
         {QStringLiteral("编辑框_全称"), QStringLiteral("这里输入商家的全称，为选填项。")},
         {QStringLiteral("编辑框_拼音"),
          QStringLiteral("软件自动生商家简称的拼音代码，发现拼音代码有错时可以自行修改。")},
         {QStringLiteral("编辑框_传真"), optional},
         {QStringLiteral("编辑框_主页"), optional},
         {QStringLiteral("编辑框_邮编"), optional},
         {QStringLiteral("编辑框_电子邮件"), optional},
         {QStringLiteral("编辑框_联系人员"), optional},
         {QStringLiteral("编辑框_通讯地址"), optional},
         {QStringLiteral("编辑框_联系电话"), optional},
         {QStringLiteral("超级按钮_添加记录"),
          QStringLiteral("当你填写好商家信息后，单击将商家信息写入数据库，并在右表中显示。")},
         {QStringLiteral("超级按钮_修改记录"),
          QStringLiteral("在右表中选择相应商家信息后，在上相应编辑框中修改，然后单击保存修改后的"
                         "信息，并在右表中更新显示。")},
         {QStringLiteral("超级按钮_删除记录"),
          QStringLiteral("在右表中选择相应商家信息后，单击删除所选记录，注意：当你的商家信息在软件"
                         "中被使用后将不能删除。")},
         {QStringLiteral("超级按钮_退出编辑"), QStringLiteral("单击退出当前窗口。")}});
}

// Defined here because deleting State through unique_ptr needs the complete type, which the header
// only declares.
PartnerWindow::~PartnerWindow() = default;

// Refills the tree from the database and selects the first entry, or the root when there are none.
// Signals stay blocked to the end of the function so that clear() and setCurrentItem() do not load
// records on the way; showEntry is then called once by hand. An earlier selection is not restored.
void PartnerWindow::rebuildTree() {
    State& s = *state_;
    const QSignalBlocker blocker(s.tree);
    s.tree->clear();
    auto* root = new QTreeWidgetItem(s.tree, {Partners::rootText(s.kind)});
    QList<QTreeWidgetItem*> entries;
    for (const PartnerTreeEntry& entry : Partners::list(*s.db, s.kind))
        entries.append(ItemTree::entry(entry.text(), Qt::UserRole, entry.id));
    root->addChildren(entries);
    root->setExpanded(true);
    QTreeWidgetItem* first = root->childCount() > 0 ? root->child(0) : root;
    s.tree->setCurrentItem(first);
    showEntry(first);
}

// Gives 0 when nothing or the root is selected. Entries carry their database id under
// Qt::UserRole, put there by rebuildTree.
qint64 PartnerWindow::selectedId() const {
    const QTreeWidgetItem* item = state_->tree->currentItem();
    return item && item->parent() ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

// Loads the record anew from the database on each call. For the root, or when the record is not
// found, the fields keep what they held.
void PartnerWindow::showEntry(QTreeWidgetItem* item) {
    State& s = *state_;
    if (!item || !item->parent())
        return;
    const std::optional<PartnerRecord> record =
        Partners::load(*s.db, s.kind, item->data(0, Qt::UserRole).toLongLong());
    if (!record)
        return;
    s.name->setText(record->name);
    // The stored code wins over the one just generated: the user may have corrected it.
    s.pinyin->setText(record->pinyin);
    s.contact->setText(record->contact);
    s.address->setText(record->address);
    s.phone->setText(record->phone);
    s.fax->setText(record->fax);
    s.postcode->setText(record->postcode);
    s.email->setText(record->email);
    s.homepage->setText(record->homepage);
    s.fullName->setText(record->fullName);
    // A stored state that matches neither item leaves the combo box as it was.
    const int stateIndex = s.state->findText(record->state);
    if (stateIndex >= 0)
        s.state->setCurrentIndex(stateIndex);
    // The paths are copied before the loop because showPicture reads them from State, not from the
    // record.
    if (s.kind == PartnerKind::Supplier) {
        s.paths = record->certificates;
        for (int i = 0; i < 4; ++i)
            showPicture(i);
    }
}

// Reloads one picture from its path and refreshes its box. The full-size pixmap is kept for the
// preview and only the box gets a scaled copy: in an area of 140 × 100 a 1200 × 800 picture
// becomes 140 × 93. An empty path and an unreadable file both give a null pixmap and a cleared
// box.
void PartnerWindow::showPicture(int index) {
    State& s = *state_;
    const QString& path = s.paths.*certificates[index].path;
    // A moved or deleted file leaves the box empty; its path stays until replaced.
    s.pictures[index] = path.isEmpty() ? QPixmap() : QPixmap(path);
    ClickableLabel* box = s.boxes[index];
    if (s.pictures[index].isNull())
        box->clear();
    else
        box->setPixmap(s.pictures[index].scaled(box->contentsRect().size(), Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation));
}

// Changes only the path held in State and the box; the database gets it when the entry is added or
// modified. An empty path from the file dialog leaves the old picture in place.
void PartnerWindow::importPicture(int index) {
    State& s = *state_;
    const QString path = s.prompt.openFile(QStringLiteral("导入照片"), pictureFilter, {});
    if (path.isEmpty())
        return;
    s.paths.*certificates[index].path = path;
    showPicture(index);
}

// Forgets the path, not the file: the picture on disk is untouched, and the stored path remains
// until the entry is saved.
void PartnerWindow::clearPicture(int index) {
    state_->paths.*certificates[index].path = QString();
    showPicture(index);
}

void PartnerWindow::previewPicture(int index) {
    State& s = *state_;
    // Also true when a path is set but its file could not be loaded.
    if (s.pictures[index].isNull()) {
        s.prompt.show(QStringLiteral("没有可预览的图片信息，请导入照片后再预览！"),
                      MessageIcon::Stop, Titles::friendlyFullWidth);
        return;
    }
    // Uses the name now in the field, saved or not, and gives for example 〖name〗组织机构代码图片资料.
    const QString heading =
        QStringLiteral("〖") + s.name->text() + QString::fromUtf8(certificates[index].headingEnd);
    openModal(new CertificatePreview(heading, s.pictures[index], this));
}

// Gathers the form as it stands, without checking it. The id is that of the tree selection, so it
// is 0 under the root.
PartnerRecord PartnerWindow::record() const {
    const State& s = *state_;
    PartnerRecord r;
    r.id = selectedId();
    r.name = s.name->text();
    r.pinyin = s.pinyin->text();
    r.address = s.address->text();
    r.phone = s.phone->text();
    r.fax = s.fax->text();
    r.contact = s.contact->text();
    r.postcode = s.postcode->text();
    r.email = s.email->text();
    r.homepage = s.homepage->text();
    r.fullName = s.fullName->text();
    r.state = s.state->currentText();
    r.certificates = s.paths;
    return r;
}

// Common end of add, modify and delete. A failure leaves the fields as typed so they can be
// corrected; after a success rebuildTree replaces them with the first entry's, if there is one.
// The signal goes out before the tree is rebuilt, so connected slots must not expect this window
// to show the change yet.
void PartnerWindow::finish(const Outcome& outcome) {
    state_->prompt.show(outcome.message);
    if (!outcome.ok)
        return;
    emit partnersChanged();
    rebuildTree();
}

void PartnerWindow::addEntry() {
    finish(Partners::add(*state_->db, state_->kind, record()));
}

// With the root selected the id passed on is 0; Partners::modify has to judge that, and its answer
// reaches the user through finish().
void PartnerWindow::modifyEntry() {
    finish(Partners::modify(*state_->db, state_->kind, record()));
}

void PartnerWindow::deleteEntry() {
    State& s = *state_;
    const qint64 id = selectedId();
    // The root stands for no entry: there is nothing to delete.
    if (id <= 0)
        return;
    // A positive id implies a current item, so this needs no null check. The text is taken before
    // removal because it serves both the question and the call to remove.
    const QString text = s.tree->currentItem()->text(0);
    if (s.prompt.show(Partners::deleteQuestion(text)) != MessageAnswer::Ok)
        return;
    finish(Partners::remove(*s.db, s.kind, id, text));
}
