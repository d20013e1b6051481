/*
 * Supplies the hover help of two pages as fixed lists that pair a control's object name with the
 * text to show for it. Each call builds a new list, and no state is kept. The names serve as keys,
 * so renaming a control in a form means changing its entry here as well. The texts also describe
 * what LotPage does, such as a new number after a date change or the jump to the quantity box once
 * a lot is chosen, and have to follow when that behaviour changes.
 */
#include "ui/stock/lot_page_tips.h"

// The department and person keys here are also object names in MovementEditWindow, so a search by
// name has to start from the page to reach the right control.
QList<std::pair<QString, QString>> stockOutTips() {
    // Neighbouring string pieces are joined by the compiler without a space or line break, so a
    // text may be split anywhere, even inside a word.
    return {
        {QStringLiteral("组合框_出库模式"),
         QStringLiteral("单击右侧下拉三角弹出出库模式供你选择,默认为常规出库,"
                        "批量出库时请选择右边的入库单号再进行出库.")},
        {QStringLiteral("日期框_出库"),
         QStringLiteral("默认出库时间为当前时间,单击右侧下拉三角修改出库时间.")},
        {QStringLiteral("超级按钮_转今日"), QStringLiteral("单击将出库时间调整为系统时间!")},
        {QStringLiteral("编辑框_出库单号"),
         QStringLiteral("软件默认格式为[出]出库时间-001,调整出库时间,出库单号随之改变!")},
        {QStringLiteral("超级按钮_新单号1"),
         QStringLiteral("单击将出库单号加1,但必须原单号已被使用!")},
        {QStringLiteral("组合框_出库领取部门"),
         QStringLiteral("单击空白区或双击右侧下拉三角弹出领取部门列表供你选择!")},
        {QStringLiteral("组合框_出库领取人员"),
         QStringLiteral("单击空白区或双击右侧下拉三角弹出领取人员列表供你选择!")},
        {QStringLiteral("编辑框_出库试剂拼音检索"),
         QStringLiteral("在这里输入试剂拼音代码软件自动检索库存试剂信息到右侧的候选表中,"
                        "鼠标选择相应试剂后输入焦点跳转到出库数量.")},
        {QStringLiteral("编辑框_出库数量"),
         QStringLiteral("这里输入要出库的数量,但数量不能大于库存试剂量.")},
        {QStringLiteral("编辑框_出库单位"),
         QStringLiteral("试剂单位由软件自动从库存表中带入,不能编辑!")},
        {QStringLiteral("超级按钮_常规出库"),
         QStringLiteral("上述出库试剂信息填好后单击这里进行试剂出库并将已出库试剂信息显示到下表"
                        "中,输入焦点跳转到出库试剂检索框中!")},
        {QStringLiteral("超级按钮_批量出库"),
         QStringLiteral("当出库模式选择为批量出库时,单击这里可以进行批量出库,"
                        "批量出库时只需选择试剂入库单号,并且本批次入库的试剂不能有出库或报损记"
                        "录!")},
        {QStringLiteral("超级按钮_撤消出库"),
         QStringLiteral("当你在下表选中需要撤消的试剂后，单击撤消出库弹出身份验证窗口，"
                        "输入密码撤消选中的出库试剂。")},
        {QStringLiteral("超级按钮_出库修改"),
         QStringLiteral("当你在下表选中需要修改的试剂后，单击修改出库弹出身份验证窗口，"
                        "输入密码打开试剂出库修改界面。")},
        {QStringLiteral("超级按钮_打印出库单"), QStringLiteral("将下表中的出库试剂信息打印输出。")},
        {QStringLiteral("超级按钮_导出出库数据"),
         QStringLiteral("当软件默认的报表格式不能满足你的打印需求时，"
                        "你可单击导出Excel将出库试剂信息导出到电子表格再行打印。")},
        {QStringLiteral("按钮_出库扩展收缩"),
         QStringLiteral("当标题为〖>>〗时，单击打开出库查询列表")},
    };
}

// Several texts repeat the stock-out ones with the wording for write-offs, so a change to shared
// behaviour, such as the numbering or the search, usually has to be made in both lists. The expiry
// searches have entries only here, and the mode and batch entries exist only for stock-out.
QList<std::pair<QString, QString>> scrapTips() {
    return {
        {QStringLiteral("超级按钮_报损转今日"), QStringLiteral("单击将报损时间调整为系统时间!")},
        {QStringLiteral("编辑框_报损单号"),
         QStringLiteral("软件默认格式为[报]报损时间-001,调整报损时间,报损单号随之改变!")},
        {QStringLiteral("超级按钮_报损新单号"),
         QStringLiteral("单击将报损单号加1,但必须原单号已被使用!")},
        {QStringLiteral("组合框_报损部门"),
         QStringLiteral("单击空白区或双击右侧下拉三角弹出领取部门列表供你选择!")},
        {QStringLiteral("组合框_报损人员"),
         QStringLiteral("单击空白区或双击右侧下拉三角弹出领取人员列表供你选择!")},
        {QStringLiteral("编辑框_报损试剂拼音检索"),
         QStringLiteral("在这里输入试剂拼音代码软件自动检索库存试剂信息到右侧的候选表中,"
                        "鼠标选择相应试剂后输入焦点跳转到报损数量.")},
        {QStringLiteral("编辑框_报损数量"),
         QStringLiteral("这里输入要报损的数量,但数量不能大于库存试剂量.")},
        {QStringLiteral("编辑框_报损单位"),
         QStringLiteral("试剂单位由软件自动从库存表中带入,不能编辑!")},
        {QStringLiteral("超级按钮_确定报损"),
         QStringLiteral("上述报损试剂信息填好后单击这里进行试剂报损并将已报损试剂信息显示到下表"
                        "中,输入焦点跳转到报损试剂检索框中!")},
        {QStringLiteral("超级按钮_撤消报损"),
         QStringLiteral("当你在下表选中需要撤消的试剂后，单击撤消报损弹出身份验证窗口，"
                        "输入密码撤消选中的报损试剂。")},
        {QStringLiteral("超级按钮_修改报损"),
         QStringLiteral("当你在下表选中需要修改的试剂后，单击修改报损弹出身份验证窗口，"
                        "输入密码打开试剂报损修改界面。")},
        {QStringLiteral("超级按钮_打印报损单"), QStringLiteral("将下表中的报损试剂信息打印输出。")},
        {QStringLiteral("超级按钮_导出报损数据"),
         QStringLiteral("当软件默认的报表格式不能满足你的打印需求时，"
                        "你可单击导出Excel将报损试剂信息导出到电子表格再行打印。")},
        {QStringLiteral("超级按钮_检索将过期试剂"),
         QStringLiteral("将有效期在前方红色字体时间内的试剂信息检索出来，"
                        "并加到下方报损候选表中，注意：红色字体可以在软件设置中修改。")},
        {QStringLiteral("超级按钮_检索已过期试剂1"),
         QStringLiteral("将已过期的试剂信息检索出来并加到下方报损候选表中。")},
        {QStringLiteral("按钮_报损扩展收缩"),
         QStringLiteral("当标题为〖>>〗时，单击打开报损查询列表")},
    };
}
