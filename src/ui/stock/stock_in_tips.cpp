/*
 * Builds the help texts of the stock-in page as a list of control names paired with the text for
 * each. The one long text, for the reagent search box, is put together first and then placed in
 * the list beside the short ones. Nothing is cached or shared: a call builds a fresh list and
 * returns it by value, so the caller may alter its copy freely.
 */
#include "ui/stock/stock_in_tips.h"

#include <QStringList>

// The texts describe how the page behaves, for example that Enter in the batch box moves on to the
// expiry date. Nothing here ties a sentence to that behaviour, so a change to the page needs the
// matching text edited by hand.
QList<std::pair<QString, QString>> stockInTips() {
    // The heading and its four numbered notes are joined with two line breaks, which leaves a
    // blank line between neighbours and none after the last. A further note goes in as another
    // list item, without line breaks of its own.
    const QString searchTip =
        QStringList{QStringLiteral("试剂检索框操作注意事项："),
                    QStringLiteral("1、在这里你可以随意输入拼音代码、试剂名称、试剂条码，软件将自动"
                                   "检索相关试剂信息到右侧入库候选表中，"),
                    QStringLiteral("2、软件支持模糊查询和精确查询"),
                    QStringLiteral("3、如果在精确查询时有相同代码试剂出现在候选表中，需手工选择相应"
                                   "入库试剂，并将输入焦点跳转到试剂批号；"),
                    QStringLiteral("4、如果精确查询出唯一试剂出现在候选表中时，软件自动选择入库试剂"
                                   "并将输入焦点跳车到试剂批号。")}
            .join(QStringLiteral("\n\n"));
    // Adjacent string pieces inside one literal are joined with nothing between them, so a
    // sentence split over two source lines reads on unbroken. A space or comma needed at the split
    // must be written inside the quotes.
    return {
        {QStringLiteral("日期框_入库时间"),
         QStringLiteral("软件默认为系统时间,单击右侧下拉三角调整入库时间.")},
        {QStringLiteral("按钮_转今日"), QStringLiteral("单击将入库时间调整为系统时间.")},
        {QStringLiteral("编辑框_入库单号"),
         QStringLiteral("软件默认格式为[入]入库时间-001,调整入库时间,入库单号随之改变!")},
        {QStringLiteral("按钮_入库新单号"),
         QStringLiteral("单击将入库单号加1,但必须原单号已被使用!")},
        {QStringLiteral("组合框_供应商"),
         QStringLiteral("单击空白区或双击右侧下拉三角弹出供应商列表,"
                        "供你选择。并将检索近一年本供应商有采购的试剂各类到右表中供选择，并将输入焦"
                        "点跳到发票编辑框!")},
        {QStringLiteral("按钮_打开供应商"), QStringLiteral("单击打开供应商编辑界面!")},
        {QStringLiteral("编辑框_发票号"),
         QStringLiteral(
             "非必输项,如果不输发票号,在入库查询选择发票号为空时将查询所有无发票号的记录,"
             "回车输入焦点进入试剂检索框!")},
        {QStringLiteral("编辑框_试剂名称拼音"), searchTip},
        {QStringLiteral("编辑框_试剂名称"), QStringLiteral("用于显示试剂名称，不能编辑。")},
        {QStringLiteral("按钮_打开试剂信息"),
         QStringLiteral("单击打开试剂基础信息维护窗口，进入试剂信息编辑。")},
        {QStringLiteral("编辑框_试剂批号"),
         QStringLiteral("非必输项，如果想不输入试剂批号入库，请将右侧〖必输批号〗前的√去掉，回车输"
                        "入焦点跳转到有效期。")},
        {QStringLiteral("选择框_必输批号"),
         QStringLiteral("必输批号为选中状态时，左侧批号输入框必须输入试剂批号才能入库。")},
        {QStringLiteral("日期框_有效期"),
         QStringLiteral("默认时间为入库时间推后一年，单击右侧下拉三角调整有效期，请按实设置以便有效"
                        "期提醒真实有效，回车输入焦点跳转到数量。")},
        {QStringLiteral("编辑框_数量"), QStringLiteral("输入入库数量，回车输入焦点跳转到单价。")},
        {QStringLiteral("编辑框_包装单位"), QStringLiteral("试剂单位由试剂信息中带入，无法编辑。")},
        {QStringLiteral("编辑框_单价"),
         QStringLiteral("单价信息软件自动调用最后一次入库金额，第一次入库需自行输入，回车输入焦点跳"
                        "转到存放地点。")},
        {QStringLiteral("组合框_存放地点"),
         QStringLiteral("单击右侧下拉三角弹出存放地点列表,"
                        "供你选择。回车确认入库并将输入焦点跳转到试剂检索框中。")},
        {QStringLiteral("按钮_打开存放地点"),
         QStringLiteral("若想调整表项顺序，单击基础信息设置窗口上下移表项。")},
        {QStringLiteral("按钮_确定入库"),
         QStringLiteral("单击将上述试剂信息进行入库操作，并将入库试剂信息显示在下表中，同时将输入焦"
                        "点跳转到试剂检索框中。")},
        {QStringLiteral("按钮_修改入库"),
         QStringLiteral("当你在下表选中需要修改的试剂后，单击修改入库弹出身份验证窗口，输入密码打开"
                        "试剂入库修改界面。")},
        {QStringLiteral("按钮_撤消入库"),
         QStringLiteral("当你在下表选中需要撤消的试剂后，单击撤消入库弹出身份验证窗口，输入密码撤消"
                        "选中的入库试剂。")},
        {QStringLiteral("按钮_打印入库单"), QStringLiteral("将下表中的入库试剂信息打印输出。")},
        {QStringLiteral("超级按钮_导出入库数据"),
         QStringLiteral("当软件默认的报表格式不能满足你的打印需求时，你可单击导出Excel将入库试剂信"
                        "息导出到电子表格再行打印。")},
        {QStringLiteral("选择框_限定"),
         QStringLiteral("当选中状态时，试剂名称拼音检索时只从左边所选供应商中检索近一年有采购的试剂"
                        "种类，并显示在右表中。第一次入库时关闭，有试剂入库记录后开启。")},
        {QStringLiteral("按钮_入库扩展收缩"),
         QStringLiteral("当标题为〖>>〗时，单击打开入库查询列。")},
    };
}
