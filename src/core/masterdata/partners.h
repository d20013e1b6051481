#pragma once

#include "core/app/message.h"

#include <QList>
#include <QString>

#include <optional>

class ReagentDatabase;

// Manufacturers (厂商) or suppliers (供应商): the same fields in two tables.
enum class PartnerKind { Manufacturer, Supplier };

// The full paths of a supplier's four certificate pictures; only the paths are stored, the
// files stay where the user keeps them.
struct CertificatePaths {
    QString organisation; // 组织机构 (organisation code)
    QString licence;      // 法人营业执照 (business licence)
    QString tax;          // 税务登记 (tax registration)
    QString trading;      // 器械许可 (medical device trading licence)

    bool operator==(const CertificatePaths&) const = default;
};

// One manufacturer or supplier as the window edits it. Manufacturers ignore the pictures.
struct PartnerRecord {
    qint64 id = 0;
    QString name;     // 名称, the short name
    QString pinyin;   // 拼音代码
    QString address;  // 地址
    QString phone;    // 电话
    QString fax;      // 传真
    QString contact;  // 联系人
    QString postcode; // 邮政编码
    QString email;    // 电子邮件
    QString homepage; // 主页
    QString fullName; // 全称
    QString state;    // 停用: "使用中" or "已停用"
    CertificatePaths certificates;
};

// One child of the partner tree, in the order the tree shows them.
struct PartnerTreeEntry {
    qint64 id = 0;
    QString name;
    QString state;

    // The name, marked "(已停用)" for a retired entry.
    QString text() const;
};

namespace Partners {

inline const QString inUse = QStringLiteral("使用中");
inline const QString retired = QStringLiteral("已停用");

// "厂商信息资料设置" or "供应商信息资料设置": the window's caption and heading.
QString kindText(PartnerKind kind);
// "所有厂商" or "所有供应商": the root of the tree.
QString rootText(PartnerKind kind);

// Brings an older table up to the current columns (state, and for suppliers the pictures).
void ensureColumns(ReagentDatabase& db, PartnerKind kind);

// Every entry, in-use ones first.
QList<PartnerTreeEntry> list(ReagentDatabase& db, PartnerKind kind);
std::optional<PartnerRecord> load(ReagentDatabase& db, PartnerKind kind, qint64 id);

// Refuses an empty name and a name that, trimmed, is already taken; stores the name as typed.
Outcome add(ReagentDatabase& db, PartnerKind kind, const PartnerRecord& record);
// Writes every field to the entry record.id. No entry (id 0) changes nothing and still
// reports success: there is nothing the user could have meant to keep.
Outcome modify(ReagentDatabase& db, PartnerKind kind, const PartnerRecord& record);
// The question asked before deleting the entry shown as itemText.
Message deleteQuestion(const QString& itemText);
// Refuses while a movement names the entry; itemText is the entry's text in the tree.
Outcome remove(ReagentDatabase& db, PartnerKind kind, qint64 id, const QString& itemText);

} // namespace Partners
