/*
 * Builds a dialog from a heading, a read-only text and a footer, stacked in one column. The kind
 * picks the object name, heading and text, while window title and footer are shared by both.
 */
#include "ui/app/text_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The version number stands here and again in the footer label, so the two must be changed
// together.
QString versionText() {
    return QStringLiteral(
        "Marlowen 3.3\n\n"
        "科室试剂库存管理：试剂入库、出库、批量出库、报损，批号与效期管理，"
        "库存查询、总账与台账、效期和库存上下限警示、采购建议与采购订单、报表打印与导出。\n\n"
        "数据保存在本机数据目录中的数据库文件里；退出时可按设置先做数据备份。");
}

// Window and menu names are quoted as plain text; renaming one in the program does not change it
// here.
QString questionsText() {
    return QStringLiteral(
        "1、忘记登陆密码怎么办？\n"
        "   请管理员在〖用户管理〗中为该用户重新设置密码。\n\n"
        "2、入库时检索不到试剂？\n"
        "   请在〖试剂信息编辑〗中确认该试剂为“使用中”，并检查拼音代码或条形码。\n\n"
        "3、下拉列表中没有需要的部门、人员、单位或存放地点？\n"
        "   单击列表右侧的 * 按钮，或在〖基础设置〗→〖基础字段设置〗中添加。\n\n"
        "4、如何备份数据？\n"
        "   在〖软件选项〗的数据管理页中备份；也可以在退出软件时按提示备份。");
}

} // namespace

TextWindow::TextWindow(Kind kind, QWidget* parent) : QDialog(parent) {
    // Separate names let a search by object name tell the two kinds apart.
    setObjectName(kind == Kind::Version ? QStringLiteral("版本信息窗口")
                                        : QStringLiteral("常见问题窗口"));
    setWindowTitle(QStringLiteral("升级版本信息"));
    resize(560, 420);

    auto* heading = new QLabel(kind == Kind::Version ? QStringLiteral("Marlowen版本信息")
                                                     : QStringLiteral("软件常见问题解答"),
                               this);
    heading->setObjectName(QStringLiteral("标签_主标题"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; padding: 8px;"));

    auto* text = new QPlainTextEdit(kind == Kind::Version ? versionText() : questionsText(), this);
    text->setObjectName(QStringLiteral("编辑框_内容"));
    text->setReadOnly(true);

    auto* footer = new QLabel(QStringLiteral("最新版本：3.3版"), this);
    footer->setObjectName(QStringLiteral("标签_底部"));
    footer->setAlignment(Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    // Stretch 1 gives the text the spare height when the window grows; heading and footer have
    // none.
    layout->addWidget(text, 1);
    layout->addWidget(footer);
}
